# Every first-party target calls drovask_warnings(target).
function(drovask_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
