# wasm32-wasi.cmake - toolchain for WebAssembly with Debian's clang-14 and wasi-libc.
# CMake knows no WASI platform, hence Generic.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

# Said in one line before CMake's own compiler checks would fail on the first of them.
set(missing "")
foreach(need IN ITEMS "clang++-14:clang-14" "wasm-ld-14:lld-14")
  string(REPLACE ":" ";" need "${need}")
  list(GET need 0 program)
  list(GET need 1 package)
  find_program(found_${program} ${program})
  if(NOT found_${program})
    list(APPEND missing ${package})
  endif()
endforeach()
foreach(need IN ITEMS "/usr/lib/wasm32-wasi/libc.a:wasi-libc"
                      "/usr/lib/wasm32-wasi/libc++.a:libc++-14-dev-wasm32"
                      "/usr/lib/wasm32-wasi/libc++abi.a:libc++abi-14-dev-wasm32"
                      "/usr/lib/llvm-14/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a:libclang-rt-14-dev-wasm32")
  string(REPLACE ":" ";" need "${need}")
  list(GET need 0 pattern)
  list(GET need 1 package)
  file(GLOB found "${pattern}")
  if(NOT found)
    list(APPEND missing ${package})
  endif()
endforeach()
if(missing)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "The WebAssembly build needs Debian packages that are missing: ${missing}")
endif()

set(CMAKE_CXX_COMPILER ${found_clang++-14})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# The platform has no exceptions: a failed new then returns null unless a new-handler
# ends the program, and the module sets one that traps.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
