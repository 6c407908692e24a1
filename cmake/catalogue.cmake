# catalogue.cmake - turns the message catalogues into the C++ table that the trace module
# compiles, so that tris_trace and the page's WebAssembly module (which has no libintl)
# read the same words, and tris_trace needs no locale installed to speak a language.
#
#   cmake -DTEMPLATE=po/tris.pot -DPO_DIR=po -DOUTPUT=catalogue.hpp -P cmake/catalogue.cmake
#
# TEMPLATE holds the English: each entry's msgctxt names it in the code (trace::Msg::help),
# its msgid (and msgid_plural) is the English text. Each PO_DIR/<code>.po is a language:
# the same entries with a msgstr (msgstr[k] for plural forms, chosen by its header's
# Plural-Forms). An entry that a language lacks, marks fuzzy, or holds for another
# English text is left empty in its table, and the module says it in English; such
# entries, and any entry the template does not have, are the tests' to report.
#
# Strings are kept as the files write them, C escapes and all, since C++ reads them the
# same way. CMake splits lists at ';' outside square brackets, so ';', '[' and ']' are
# turned into octal escapes before the file is cut into lines.
cmake_minimum_required(VERSION 3.23)

macro(fail message)
  message(FATAL_ERROR "${catalogue}:${lineNumber}: ${message}")
endmacro()

# Ends the entry read so far: the header gives the plural rule, any other entry is kept
# under its msgctxt as <lang>.<key>.id, .plural and .str<k>.
macro(finish_entry)
  if(inEntry)
    if(entry.msgctxt STREQUAL "" AND entry.msgid STREQUAL "")
      if(entry.msgstr MATCHES "Plural-Forms: *nplurals=([0-9]+)\\\\073 *plural=([^\\\\]+)\\\\073")
        set(${lang}.nplurals ${CMAKE_MATCH_1})
        set(${lang}.rule "${CMAKE_MATCH_2}")
      endif()
    elseif(NOT entry.msgctxt MATCHES "^[a-z][A-Za-z0-9]*$")
      fail("an entry needs a msgctxt that names it in the code, such as \"help\"")
    elseif(DEFINED ${lang}.${entry.msgctxt}.id)
      fail("a second entry \"${entry.msgctxt}\"")
    elseif(NOT entryFuzzy)
      list(APPEND ${lang}.keys ${entry.msgctxt})
      set(${lang}.${entry.msgctxt}.id "${entry.msgid}")
      set(${lang}.${entry.msgctxt}.plural "${entry.msgid_plural}")
      set(${lang}.${entry.msgctxt}.str0 "${entry.msgstr}")
      foreach(k RANGE 0 9)
        if(DEFINED entry.msgstr${k})
          set(${lang}.${entry.msgctxt}.str${k} "${entry.msgstr${k}}")
        endif()
      endforeach()
    endif()
  endif()
  set(inEntry FALSE)
  set(entryFuzzy FALSE)
  set(field "")
  foreach(f IN ITEMS msgid_plural msgstr msgstr0 msgstr1 msgstr2 msgstr3 msgstr4 msgstr5 msgstr6
                     msgstr7 msgstr8 msgstr9)
    unset(entry.${f})
  endforeach()
  set(entry.msgctxt "")
  set(entry.msgid "")
  set(entry.msgid_plural "")
  set(entry.msgstr "")
endmacro()

macro(read_catalogue path prefix)
  set(catalogue "${path}")
  set(lang ${prefix})
  set(${prefix}.keys "")
  set(${prefix}.nplurals 2)
  set(${prefix}.rule "n != 1")
  file(READ "${path}" content)
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE ";" "\\073" content "${content}")
  string(REPLACE "[" "\\133" content "${content}")
  string(REPLACE "]" "\\135" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(lineNumber 0)
  set(inEntry FALSE)
  finish_entry()
  foreach(line IN LISTS lines)
    math(EXPR lineNumber "${lineNumber} + 1")
    if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
      # A comment or a blank line ends the entry before; "#, fuzzy" flags the next one.
      if(inEntry)
        finish_entry()
      endif()
      if(line MATCHES "^#,.*fuzzy")
        set(entryFuzzy TRUE)
      endif()
    elseif(line MATCHES "^(msgctxt|msgid|msgid_plural|msgstr|msgstr\\\\133([0-9])\\\\135)[ \t]+\"(.*)\"[ \t]*$")
      set(keyword "${CMAKE_MATCH_1}")
      set(form "${CMAKE_MATCH_2}")
      set(text "${CMAKE_MATCH_3}")
      if(NOT form STREQUAL "")
        set(keyword msgstr${form})
      endif()
      # Without a blank line between, an entry begins at its msgctxt, or at its msgid
      # when it has none.
      if(inEntry AND (keyword STREQUAL "msgctxt"
                      OR (keyword STREQUAL "msgid" AND NOT field STREQUAL "msgctxt")))
        finish_entry()
      endif()
      set(inEntry TRUE)
      set(field ${keyword})
      set(entry.${field} "${text}")
    elseif(line MATCHES "^[ \t]*\"(.*)\"[ \t]*$")
      if(field STREQUAL "")
        fail("a string that continues no field")
      endif()
      string(APPEND entry.${field} "${CMAKE_MATCH_1}")
    else()
      fail("not a line of a catalogue")
    endif()
  endforeach()
  finish_entry()
endmacro()

# A C++ literal of a text as the catalogue writes it; {} for an empty one.
function(literal text out)
  if(text STREQUAL "")
    set(${out} "{}" PARENT_SCOPE)
  else()
    set(${out} "\"${text}\"" PARENT_SCOPE)
  endif()
endfunction()

read_catalogue("${TEMPLATE}" en)
set(keys ${en.keys})
list(LENGTH keys entries)
file(GLOB poFiles "${PO_DIR}/*.po")
list(SORT poFiles)
set(codes en)
set(forms 2)
foreach(po IN LISTS poFiles)
  get_filename_component(code "${po}" NAME_WE)
  if(NOT code MATCHES "^[a-z][a-z][a-z]?(_[A-Z][A-Z])?$")
    message(FATAL_ERROR "${po}: a catalogue is named by its language's code, as fr.po or pt_BR.po")
  endif()
  list(APPEND codes ${code})
  read_catalogue("${po}" ${code})
  if(${code}.nplurals GREATER forms)
    set(forms ${${code}.nplurals})
  endif()
endforeach()

set(out "// catalogue.hpp - generated by cmake/catalogue.cmake from ${TEMPLATE}
// and ${PO_DIR}/*.po: edit those, not this.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trace {

// The catalogue's entries, by the msgctxt of each in the template.
enum class Msg : std::size_t {
")
foreach(key IN LISTS keys)
  string(APPEND out "    ${key},\n")
endforeach()
string(APPEND out "};

namespace catalogue {

// Each entry's name, its msgctxt: what the page's module hands the page its words by.
inline constexpr std::string_view names[] = {
")
foreach(key IN LISTS keys)
  string(APPEND out "    \"${key}\",\n")
endforeach()
string(APPEND out "};

inline constexpr std::size_t entries = ${entries};
inline constexpr std::size_t forms   = ${forms}; // the most plural forms of any language

// A language: its code, the plural form to use for a count n, each entry's forms (empty
// where its catalogue lacks the entry) and the entries of its catalogue that are none of
// the template's, or are for an English text that has changed since (their msgctxt, one
// a line).
struct Language {
    std::string_view code;
    std::size_t nplurals;
    std::size_t (*plural)(unsigned long n);
    std::array<std::array<std::string_view, forms>, entries> texts;
    std::string_view strays;
};
")

foreach(code IN LISTS codes)
  string(REPLACE "\\073" ";" rule "${${code}.rule}")
  string(APPEND out "
inline constexpr std::size_t plural_${code}(unsigned long n) {
    return static_cast<std::size_t>(${rule});
}
")
endforeach()

string(APPEND out "
// English first: the template's own texts.
inline constexpr Language languages[] = {
")
foreach(code IN LISTS codes)
  string(APPEND out "    {\"${code}\", ${${code}.nplurals}, plural_${code}, {{\n")
  foreach(key IN LISTS keys)
    set(texts "")
    set(id "${en.${key}.id}")
    set(pluralId "${en.${key}.plural}")
    if(code STREQUAL "en" AND pluralId STREQUAL "")
      set(texts "${id}")
    elseif(code STREQUAL "en")
      set(texts "${id}" "${pluralId}")
    elseif(DEFINED ${code}.${key}.id AND ${code}.${key}.id STREQUAL id
           AND ${code}.${key}.plural STREQUAL pluralId)
      if(pluralId STREQUAL "")
        set(texts "${${code}.${key}.str0}")
      else()
        math(EXPR last "${${code}.nplurals} - 1")
        foreach(k RANGE 0 ${last})
          list(APPEND texts "${${code}.${key}.str${k}}")
        endforeach()
      endif()
    endif()
    set(line "")
    foreach(text IN LISTS texts)
      literal("${text}" l)
      string(APPEND line "${l}, ")
    endforeach()
    string(REGEX REPLACE ", $" "" line "${line}")
    string(APPEND out "        {{${line}}}, // ${key}\n")
  endforeach()
  set(strays "")
  foreach(key IN LISTS ${code}.keys)
    if(NOT DEFINED en.${key}.id OR NOT en.${key}.id STREQUAL ${code}.${key}.id
       OR NOT en.${key}.plural STREQUAL ${code}.${key}.plural)
      string(APPEND strays "${key}\\n")
    endif()
  endforeach()
  literal("${strays}" l)
  string(APPEND out "    }}, ${l}},\n")
endforeach()
string(APPEND out "};

} // namespace catalogue

} // namespace trace
")

# Written only when it changes, so that what includes it is not rebuilt for nothing.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL out)
  file(WRITE "${OUTPUT}" "${out}")
endif()
