add_executable(deps_bench ${CMAKE_CURRENT_LIST_DIR}/deps_bench.cpp)
target_link_libraries(deps_bench PRIVATE wf_analysis)
