add_executable(lsp_bench ${CMAKE_CURRENT_LIST_DIR}/lsp_bench.cpp)
target_link_libraries(lsp_bench PRIVATE wf_lsp)
