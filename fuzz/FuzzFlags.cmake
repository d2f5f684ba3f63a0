# The fuzz build instruments the whole game for libFuzzer's coverage, with AddressSanitizer and
# UndefinedBehaviorSanitizer; only the fuzz targets themselves link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "BRISQUEL_FUZZ needs clang (configure with CC=clang-14 CXX=clang++-14)")
endif()
# clang 14 cannot emit the function-type check's prologue into a coroutine's split parts while
# coverage sections are on ("Cannot represent a difference across sections"): that one check of
# UndefinedBehaviorSanitizer stays off.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)
# The g++ build holds every file to -Werror; clang's extra diagnostics in the fuzz build stay
# warnings, so that they never stop the fuzzing.
add_compile_options(-Wno-error)
