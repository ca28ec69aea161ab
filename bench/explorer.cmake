add_executable(explorer_bench ${CMAKE_CURRENT_LIST_DIR}/explorer_bench.cpp)
target_link_libraries(explorer_bench PRIVATE wf_explorer wf_parsers)
