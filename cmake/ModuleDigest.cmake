# The SHA-256 of the program's own modules (Qt plugins it loads with platform/CheckedPlugin.h), taken once a module
# is linked.
#
# Included (include(cmake/ModuleDigest.cmake)), it gives:
#   zorpa_module_digest_file(<module target>)
#       writes <file>.sha256 next to the module after each link, in the form sha256sum reads (sha256sum -c); the
#       program reads it only to tell another build's module from a damaged one.
#   zorpa_carry_module_digest(<target> <module target>)
#       compiles into <target> the SHA-256 of the module as built: a source generated after the module's link, whose
#       object makes CarriedModuleDigest("<module's file name>") return it. The program loads no other module.
#
# As a script: cmake -DMODULE=<file> [-DSOURCE=<source to generate>] -P ModuleDigest.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    file(SHA256 "${MODULE}" digest)
    get_filename_component(name "${MODULE}" NAME)
    if(DEFINED SOURCE)
        # Written only when the digest changed, so an unchanged module recompiles nothing.
        file(CONFIGURE OUTPUT "${SOURCE}" CONTENT [=[
// Generated after @name@ was linked (cmake/ModuleDigest.cmake): the module built with this program.
#include "platform/CheckedPlugin.h"

namespace {
const ModuleDigestCarrier kCarried("@name@", "@digest@");
} // namespace
]=] @ONLY)
    else()
        file(WRITE "${MODULE}.sha256.tmp" "${digest}  ${name}\n")
        file(RENAME "${MODULE}.sha256.tmp" "${MODULE}.sha256")
    endif()
    return()
endif()

set(ZORPA_MODULE_DIGEST_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(zorpa_module_digest_file module)
    add_custom_command(TARGET ${module} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${module}> -P "${ZORPA_MODULE_DIGEST_SCRIPT}"
        VERBATIM)
endfunction()

function(zorpa_carry_module_digest target module)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_carries_${module}.cpp")
    # Naming the module's target makes the source depend on its file: generated again after every link.
    add_custom_command(OUTPUT "${source}"
        COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${module}> -DSOURCE=${source} -P "${ZORPA_MODULE_DIGEST_SCRIPT}"
        DEPENDS ${module} "${ZORPA_MODULE_DIGEST_SCRIPT}"
        COMMENT "Taking the digest of ${module} into ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${source}")
    set_source_files_properties("${source}" PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    target_link_libraries(${target} PRIVATE platform)
endfunction()
