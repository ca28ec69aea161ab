add_executable(sort_bench ${CMAKE_CURRENT_LIST_DIR}/sort_bench.cpp)
target_link_libraries(sort_bench PRIVATE wf_editing wf_parsers)
