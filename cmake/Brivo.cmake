# One folder, one static library carrying one QML module (Brivo.<Folder>).
# Called from the folder's own CMakeLists.txt. Sources are globbed, so a new file
# needs no edit here; cmake re-globs on every build.
set(BRIVO_MODULES "" CACHE INTERNAL "")

function(brivo_module folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  string(SUBSTRING ${folder} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${folder} 1 -1 rest)
  set(name "${first}${rest}")
  set(target brivo_${folder})
  file(GLOB_RECURSE cpp CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER cpp EXCLUDE REGEX "^main/")
  # A subfolder with a CMakeLists.txt of its own is a module of its own.
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(child ${children})
    get_filename_component(child ${child} DIRECTORY)
    list(FILTER cpp EXCLUDE REGEX "^${child}/")
  endforeach()
  file(GLOB qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  file(GLOB_RECURSE res CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
  qt_add_library(${target} STATIC)
  # A module compiles as a few sources of several files each, so the headers they share
  # are read once per batch.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  set(qmlargs)
  if(qml)
    list(APPEND qmlargs QML_FILES ${qml})
  endif()
  if(res)
    list(APPEND qmlargs RESOURCES ${res})
  endif()
  # qmlcachegen finds the project's other modules (their qmldir and types) under the
  # build's qml folder (IMPORT_PATH), and each module names those it uses and QtQuick
  # (which declares the value types C++ properties use: color, size, ...), so bindings
  # that touch them compile to C++ instead of staying interpreted.
  set(imports QtQuick)
  foreach(dep ${M_DEPS})
    if(dep MATCHES "^brivo_(.+)$")
      string(SUBSTRING ${CMAKE_MATCH_1} 0 1 depfirst)
      string(TOUPPER ${depfirst} depfirst)
      string(SUBSTRING ${CMAKE_MATCH_1} 1 -1 deprest)
      list(APPEND imports Brivo.${depfirst}${deprest})
    endif()
  endforeach()
  list(APPEND qmlargs DEPENDENCIES ${imports})
  qt_add_qml_module(${target}
    URI Brivo.${name}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Brivo/${name}
    IMPORT_PATH ${CMAKE_BINARY_DIR}/qml
    SOURCES ${cpp}
    ${qmlargs}
    NO_LINT)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  brivo_track_sources(${target} ${cpp})
  target_link_libraries(${target} PUBLIC ${M_DEPS} Qt6::Core Qt6::Qml)
  target_compile_definitions(${target} PUBLIC
    BRIVO_ENVIRONMENT="${BRIVO_ENVIRONMENT}"
    BRIVO_VERSION="${PROJECT_VERSION}"
    BRIVO_BUILD_NUMBER="${BRIVO_BUILD_NUMBER}")
  # A precompiled header pays off only for a library with several sources (each one
  # is over 100 MB on disk).
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  list(LENGTH cpp cpp_count)
  if(cpp_count GREATER_EQUAL 4)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/BrivoPch.h)
  endif()
  set(BRIVO_MODULES ${BRIVO_MODULES} ${folder} CACHE INTERNAL "")
endfunction()

# Links every module with its QML plugin; the executable includes BrivoPlugins.h
# once, which names each plugin (static QML modules are not imported by linking alone).
function(brivo_link_all target)
  foreach(m ${BRIVO_MODULES})
    target_link_libraries(${target} PRIVATE brivo_${m} brivo_${m}plugin)
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()

function(brivo_write_plugin_header)
  set(body "// Generated: imports every static QML module of the project.\n#pragma once\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(m ${BRIVO_MODULES})
    string(SUBSTRING ${m} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${m} 1 -1 rest)
    string(APPEND body "Q_IMPORT_QML_PLUGIN(Brivo_${first}${rest}Plugin)\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/generated/BrivoPlugins.h CONTENT "${body}")
endfunction()

# Globbed sources: when the list changes (a file added or removed), moc must scan
# again; the autogen step only watches files it has already seen, so its stamp is
# removed to make it run.
function(brivo_track_sources target)
  set(list_file ${CMAKE_BINARY_DIR}/sources/${target}.txt)
  string(REPLACE ";" "\n" body "${ARGN}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL body)
    file(WRITE ${list_file} "${body}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()
