# Every first-party target calls drovask_warnings(target).
function(drovask_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports std::string's own inlined copies as overlapping (its bug 105329); nothing of ours.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
