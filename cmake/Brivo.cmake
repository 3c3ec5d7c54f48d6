# One folder, one static library carrying one QML module (Brivo.<Folder>).
# Called from the folder's own CMakeLists.txt. Sources are globbed, so a new file
# needs no edit here; cmake re-globs on every build.
set(BRIVO_MODULES "" CACHE INTERNAL "")

# The module name of a folder: its first letter in capitals ("home" is Home, of Brivo.Home).
function(brivo_module_name folder out)
  string(SUBSTRING ${folder} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${folder} 1 -1 rest)
  set(${out} "${first}${rest}" PARENT_SCOPE)
endfunction()

function(brivo_module folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  brivo_module_name(${folder} name)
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
  brivo_moc_reads_only_what_needs_it(${cpp})
  set(qmlargs)
  if(qml)
    list(APPEND qmlargs QML_FILES ${qml})
  endif()
  if(res)
    list(APPEND qmlargs RESOURCES ${res})
  endif()
  # qmlcachegen finds the project's other modules (their qmldir and types) under the
  # build's qml folder and the runtime modules' folder (IMPORT_PATH), and each module
  # names those it uses and QtQuick (which declares the value types C++ properties use:
  # color, size, ...), so bindings that touch them compile to C++ instead of staying
  # interpreted.
  set(imports QtQuick)
  foreach(dep ${M_DEPS})
    if(dep MATCHES "^brivo_(.+)$")
      brivo_module_name(${CMAKE_MATCH_1} depname)
      list(APPEND imports Brivo.${depname})
    endif()
  endforeach()
  list(APPEND qmlargs DEPENDENCIES ${imports})
  qt_add_qml_module(${target}
    URI Brivo.${name}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Brivo/${name}
    IMPORT_PATH ${CMAKE_BINARY_DIR}/qml ${BRIVO_RUNTIME_QML_DIR}
    SOURCES ${cpp}
    ${qmlargs}
    NO_LINT)
  brivo_compile_in_small_batches(${target} ${cpp})
  brivo_keep_type_descriptions_inside(${target})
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

# moc reads a module's headers and only those sources that declare a class of their own
# for it (and include its .moc file): every file moc reads is an input of the module's moc
# step, which makes the module's type descriptions and its compiled QML out of date, so a
# source it need not read would make an edit of that source look like an edit of the
# module's QML types. Which sources those are is read when CMake runs: the first Q_OBJECT
# in an existing source needs a new run of CMake (`cmake build`).
function(brivo_moc_reads_only_what_needs_it)
  foreach(f ${ARGN})
    if(f MATCHES "\\.cpp$")
      file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${f} body)
      if(NOT body MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"|moc_")
        set_source_files_properties(${f} PROPERTIES SKIP_AUTOMOC ON)
      endif()
    endif()
  endforeach()
endfunction()

# A module's sources compile in small batches (the headers a batch shares are read once),
# in name order, so an edit recompiles its own few neighbours and not the module; the code
# generated from its QML compiles in batches of its own, and its type registration alone,
# so neither brings hand-written sources along when the QML or the types change.
set(BRIVO_SOURCE_BATCH 4)
set(BRIVO_QML_BATCH 8)
function(brivo_compile_in_small_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(own ${ARGN})
  list(FILTER own INCLUDE REGEX "\\.cpp$")
  list(SORT own)
  set(i 0)
  foreach(f ${own})
    math(EXPR batch "${i} / ${BRIVO_SOURCE_BATCH}")
    set_source_files_properties(${f} PROPERTIES UNITY_GROUP "src${batch}")
    math(EXPR i "${i} + 1")
  endforeach()
  get_target_property(all ${target} SOURCES)
  set(qml ${all})
  list(FILTER qml INCLUDE REGEX "/\\.rcc/qmlcache/.*\\.cpp$")
  set(i 0)
  foreach(f ${qml})
    math(EXPR batch "${i} / ${BRIVO_QML_BATCH}")
    set_source_files_properties(${f} PROPERTIES UNITY_GROUP "qml${batch}")
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

# A module's type descriptions (the metatypes moc collects) are its own: the QML type
# registration of a module that links it reads Qt's descriptions and its own, not this
# one's. No module's QML types name another module's C++ types (their .qmltypes files are
# the same either way), and without this every module's registration and every QML file
# above would depend on each module below it, so a dry run after any edit in model/ lists
# nearly every QML file of the app.
function(brivo_keep_type_descriptions_inside target)
  get_target_property(interface ${target} INTERFACE_SOURCES)
  if(interface)
    list(FILTER interface EXCLUDE REGEX "metatypes\\.json")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${interface}")
  endif()
endfunction()

# Where the modules loaded at run time live: in the build, plugins/qml (apart from the static
# modules' qml folder, so an engine importing from it sees these alone); installed, under the
# library folder, found from the program's own folder by a relative path.
set(BRIVO_RUNTIME_QML_DIR ${CMAKE_BINARY_DIR}/plugins/qml)
set(BRIVO_RUNTIME_QML_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/brivo/qml)
file(RELATIVE_PATH BRIVO_RUNTIME_QML_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/brivo/qml)

# One folder, one QML module (Brivo.<Folder>) that the app loads when first needed instead
# of at start: a shared backing library with its QML plugin, its qmldir and its type
# information in plugins/qml/Brivo/<Folder>. DEPS are what it links (the libraries the app
# must not map at start); USES are the static modules whose headers and QML types it uses.
# It links none of them: its references to the app's own classes resolve against the
# running program, which exports those symbols (see brivo_loads_runtime_modules), so no
# singleton, static or QML type registration has a second copy. Not in BRIVO_MODULES: nothing links it by default.
function(brivo_runtime_module folder)
  cmake_parse_arguments(M "" "" "DEPS;USES" ${ARGN})
  brivo_module_name(${folder} name)
  set(target brivo_${folder})
  set(outdir ${BRIVO_RUNTIME_QML_DIR}/Brivo/${name})
  file(GLOB cpp CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  qt_add_library(${target} SHARED)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8
    LIBRARY_OUTPUT_DIRECTORY ${outdir})
  set(imports QtQuick)
  set(foreign)
  foreach(use ${M_USES})
    string(REGEX REPLACE "^brivo_" "" used ${use})
    brivo_module_name(${used} usedname)
    list(APPEND imports Brivo.${usedname})
    # The used module's C++ types, for the type information of properties that name them.
    list(APPEND foreign $<TARGET_PROPERTY:${use},INTERFACE_QT_META_TYPES_BUILD_FILE>)
    # Its type information and metatypes exist before this module's are generated.
    add_dependencies(${target} ${use})
  endforeach()
  set(qmlargs)
  if(qml)
    list(APPEND qmlargs QML_FILES ${qml})
  endif()
  qt_add_qml_module(${target}
    URI Brivo.${name}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${outdir}
    IMPORT_PATH ${CMAKE_BINARY_DIR}/qml
    SOURCES ${cpp} ${foreign}
    ${qmlargs}
    DEPENDENCIES ${imports}
    NO_LINT)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  brivo_track_sources(${target} ${cpp})
  target_link_libraries(${target} PUBLIC ${M_DEPS} Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick)
  target_compile_definitions(${target} PUBLIC
    BRIVO_ENVIRONMENT="${BRIVO_ENVIRONMENT}"
    BRIVO_VERSION="${PROJECT_VERSION}"
    BRIVO_BUILD_NUMBER="${BRIVO_BUILD_NUMBER}")
  # The plugin finds the backing library beside it, in the build and installed.
  set_target_properties(${target}plugin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${outdir})
  set_target_properties(${target} ${target}plugin PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  set(installdir ${BRIVO_RUNTIME_QML_INSTALL_DIR}/Brivo/${name})
  install(TARGETS ${target} ${target}plugin LIBRARY DESTINATION ${installdir})
  install(FILES ${outdir}/qmldir ${outdir}/${target}.qmltypes DESTINATION ${installdir})
endfunction()

# A program that loads the runtime modules (see brivo_runtime_module) exports the symbols
# their libraries take from it, and building it builds them. It exports just those (a
# list made from the libraries' undefined symbols): exporting every symbol of the program
# adds some 3 MB of symbol tables that each start maps and searches.
function(brivo_loads_runtime_modules target)
  set(list ${CMAKE_BINARY_DIR}/generated/runtime-exports.list)
  if(NOT TARGET brivo_runtime_exports)
    add_custom_command(OUTPUT ${list}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${list}
              "-DLIBRARIES=$<TARGET_FILE:brivo_media>;$<TARGET_FILE:brivo_mediaplugin>"
              -P ${CMAKE_SOURCE_DIR}/cmake/RuntimeExports.cmake
      DEPENDS brivo_media brivo_mediaplugin ${CMAKE_SOURCE_DIR}/cmake/RuntimeExports.cmake
      VERBATIM)
    add_custom_target(brivo_runtime_exports DEPENDS ${list})
  endif()
  add_dependencies(${target} brivo_runtime_exports brivo_media brivo_mediaplugin)
  target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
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
    brivo_module_name(${m} name)
    string(APPEND body "Q_IMPORT_QML_PLUGIN(Brivo_${name}Plugin)\n")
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
