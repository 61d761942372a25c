# caelomap_add_module(NAME SOURCES file... [LIBS lib...] [OUTPUT_DIRECTORY dir] [NO_INSTALL])
#
# A module of the program: a shared object that the program opens with
# LoadableModule (platform/system/loadable_module.h) only when it needs it. It is
# written beside the executable, so a program run from the build tree finds
# it, and installed to the module folder, where the installed program looks.
# Only the entry points marked CAELOMAP_MODULE_ENTRY are exported.
set(CAELOMAP_MODULE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/caelomap")
set(CAELOMAP_INSTALLED_MODULE_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/caelomap")

function(caelomap_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 MODULE "NO_INSTALL" "OUTPUT_DIRECTORY" "SOURCES;LIBS")
  if(NOT MODULE_OUTPUT_DIRECTORY)
    set(MODULE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
  endif()
  add_library(${name} MODULE ${MODULE_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY "${MODULE_OUTPUT_DIRECTORY}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${CAELOMAP_WARNINGS})
  # Every symbol a module uses must come from its own libraries (the
  # sanitizers' runtime, under them, comes from the program).
  if(NOT CAELOMAP_SANITIZE)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  target_link_libraries(${name} PRIVATE ${MODULE_LIBS})
  if(NOT MODULE_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION "${CAELOMAP_MODULE_INSTALL_DIR}")
  endif()
endfunction()
