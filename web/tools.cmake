# tools.cmake - installs the page's tools (package.json, pinned by package-lock.json): its
# tests' browser drivers, the linter and the formatter, into the build tree, once for
# each lockfile: a later run uses what is there, offline.
#
# Run:  cmake -DNPM=npm -DFROM=<source>/web -DTO=<build>/web/tools -P tools.cmake
set(installed ${TO}/node_modules/.package-lock.json)
if(EXISTS ${installed} AND ${installed} IS_NEWER_THAN ${FROM}/package-lock.json
   AND ${installed} IS_NEWER_THAN ${FROM}/package.json)
  return()
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${FROM}/package.json ${FROM}/package-lock.json DESTINATION ${TO})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
                WORKING_DIRECTORY ${TO} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci in ${TO} failed: the page's test tools are missing")
endif()
