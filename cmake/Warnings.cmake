add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    -Wsuggest-override -Wcast-qual -Wformat=2)
if(ZORPA_WARNINGS_AS_ERRORS)
    target_compile_options(project_warnings INTERFACE -Werror)
endif()

# Qt targets: case text crosses into Qt only through the cp1252 codec.
add_library(project_qt_defs INTERFACE)
target_compile_definitions(project_qt_defs INTERFACE QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS)

# Compiles every header of a folder on its own, so none leans on what its includer happened to include first.
# The check target takes the include paths and definitions of the target the folder belongs to.
function(zorpa_header_check target folder)
    file(GLOB _headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    string(MAKE_C_IDENTIFIER "${folder}" _folder_id)
    set(_sources "")
    foreach(_h IN LISTS _headers)
        file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_h}")
        string(MAKE_C_IDENTIFIER "${_rel}" _id)
        set(_src "${CMAKE_CURRENT_BINARY_DIR}/header_check/${_id}.cpp")
        file(CONFIGURE OUTPUT "${_src}" CONTENT "#include \"${_rel}\"\n")
        list(APPEND _sources "${_src}")
    endforeach()
    if(_sources)
        add_library(header_check_${_folder_id} OBJECT ${_sources})
        set_target_properties(header_check_${_folder_id} PROPERTIES AUTOMOC OFF)
        target_link_libraries(header_check_${_folder_id} PRIVATE ${target} project_warnings project_qt_defs)
    endif()
endfunction()

# GCC 12 reports impossible memcpy overlaps inside std::string at -O2 (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(project_warnings INTERFACE -Wno-restrict)
endif()
