add_executable(parser_bench ${CMAKE_CURRENT_LIST_DIR}/parser_bench.cpp)
target_link_libraries(parser_bench PRIVATE wf_parsers)
# Measured on the allocator the programs run on.
wf_use_fast_allocator(parser_bench)
