# Thin wrappers around CMake. Every target installs the build dependencies when missing.
BUILD      ?= build/release
SAN_BUILD  ?= build/sanitize
TSAN_BUILD ?= build/tsan
FUZZ_BUILD ?= build/fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# The fuzz targets need only the engine.
FUZZ_SKIP  ?= src/engine/cache;src/settings;src/ide;src/host;src/editing;src/analysis
# Extra cache settings for every configure, e.g. CMAKE_FLAGS=-DWF_WERROR=ON (what CI uses).
CMAKE_FLAGS ?=
CMAKE_GEN  = cmake -G Ninja -Wno-dev $(CMAKE_FLAGS)

.PHONY: all deps configure build demo nvim-demo test test-nvim test-sanitize test-tsan bench corpus fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	@$(CMAKE_GEN) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

configure: $(BUILD)/build.ninja

build: deps configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@$(BUILD)/apps/wayfinder/wayfinder explore samples/Inventory/Inventory.Items.pas --members TItem
	@echo
	@$(BUILD)/apps/wayfinder/wayfinder check samples/Inventory
	@echo
	@$(BUILD)/apps/wayfinder/wayfinder deps samples/Inventory/Inventory.dpr --dsm
	@echo
	@echo "In Neovim, with the plug-in in editors/nvim: make nvim-demo"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-nvim: build
	@scripts/install-deps --nvim
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L nvim

# The sample project in Neovim with the plug-in, the explorer open.
nvim-demo: build
	@scripts/install-deps --nvim
	@PATH="$(CURDIR)/$(BUILD)/apps/wayfinder:$$PATH" nvim --cmd "set rtp^=$(CURDIR)/editors/nvim" \
	    -c "WayfinderExplorer" samples/Inventory/Inventory.Items.pas

test-sanitize: deps
	@$(CMAKE_GEN) -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=ON -DWF_BENCH=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	@$(CMAKE_GEN) -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_TSAN=ON -DWF_BENCH=OFF >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target tsan_tests
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L tsan

bench: build
	@scripts/install-deps --corpus
	@scripts/run-bench $(BUILD)

corpus: build
	@scripts/install-deps --corpus
	@scripts/run-corpus $(BUILD) $(EXTRA)

fuzz:
	@scripts/install-deps --fuzz
	@CXX=clang++ $(CMAKE_GEN) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_FUZZ=ON -DWF_BENCH=OFF "-DWF_SKIP_LAYERS=$(FUZZ_SKIP)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_pascal_tokenizer fuzz_pascal_parser
	@for t in tokenizer parser; do \
	  mkdir -p $(FUZZ_BUILD)/corpus-$$t && cp -n samples/Inventory/*.pas $(FUZZ_BUILD)/corpus-$$t/ 2>/dev/null; \
	  $(FUZZ_BUILD)/fuzz/fuzz_pascal_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus-$$t || exit 1; \
	done

format:
	@find src apps tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf build
