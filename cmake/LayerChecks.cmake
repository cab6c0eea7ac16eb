# The wall between the application and the packages behind the platform, and each layer's declarations.
# The packages' headers sit in /usr/include and the static layers hand their libraries on to the program's
# link, so no include path or link line can keep them from an application file: two build steps do.
get_property(layers GLOBAL PROPERTY KVORRA_LAYERS)
set(tools ${CMAKE_SOURCE_DIR}/tools/layers)

# Includes: an application file names the standard library's headers and paths under its own folders or
# the platform's layers; a platform header the same, past its own layers only, and nlohmann's JSON, which
# the view tree is described in.
list(JOIN layers " " layer_roots)
list(JOIN APP_FOLDERS " " app_roots)
set(app_include_rule --roots "${app_roots} ${layer_roots}")
set(platform_include_rule --roots "${layer_roots}" --angle "nlohmann/json_fwd.hpp nlohmann/json.hpp")
list(TRANSFORM APP_FOLDERS REPLACE "(.+)" "src/\\1/*.h" OUTPUT_VARIABLE app_headers)
file(GLOB_RECURSE app_files CONFIGURE_DEPENDS ${app_headers})
list(APPEND app_files ${APP_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
file(GLOB platform_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*/*.h)
list(JOIN app_files "\n" text)
file(CONFIGURE OUTPUT layers/application-files.txt CONTENT "${text}\n")
list(JOIN platform_headers "\n" text)
file(CONFIGURE OUTPUT layers/platform-headers.txt CONTENT "${text}\n")
add_custom_command(OUTPUT layers/includes.stamp
  COMMAND ${tools}/check-includes ${app_include_rule} @layers/application-files.txt
  COMMAND ${tools}/check-includes ${platform_include_rule} @layers/platform-headers.txt
  COMMAND ${CMAKE_COMMAND} -E touch layers/includes.stamp
  DEPENDS ${tools}/check-includes ${app_files} ${platform_headers} ${CMAKE_BINARY_DIR}/layers/application-files.txt
    ${CMAKE_BINARY_DIR}/layers/platform-headers.txt
  COMMENT "Checking that the application includes nothing behind the platform" VERBATIM)
add_custom_target(kvorra_app_includes DEPENDS layers/includes.stamp)
add_dependencies(kvorra_app kvorra_app_includes)

# Calls: no application object refers to a symbol of a library the layers link.
set(package_libraries)
foreach(layer IN LISTS layers)
  get_target_property(links kvorra_${layer} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    # The threads and the dynamic loader are the system's, not packages.
    if(link MATCHES "^kvorra_|^Threads::" OR link STREQUAL "${CMAKE_DL_LIBS}")
    elseif(IS_ABSOLUTE ${link})
      list(APPEND package_libraries ${link})
    elseif(NOT TARGET ${link})
      find_library(LIBRARY_${link} ${link} REQUIRED)
      list(APPEND package_libraries ${LIBRARY_${link}})
    else()
      get_target_property(type ${link} TYPE)
      if(type STREQUAL INTERFACE_LIBRARY)
        # pkg-config's targets carry their libraries as paths; header-only packages carry none.
        get_target_property(files ${link} INTERFACE_LINK_LIBRARIES)
        if(files)
          list(APPEND package_libraries ${files})
        endif()
      else()
        list(APPEND package_libraries $<TARGET_FILE:${link}>)
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES package_libraries)
file(GENERATE OUTPUT layers/package-libraries.txt CONTENT "$<JOIN:${package_libraries},\n>\n")
set(app_objects $<TARGET_OBJECTS:kvorra_app> $<TARGET_OBJECTS:kvorra_main>)
file(GENERATE OUTPUT layers/application-objects.txt CONTENT "$<JOIN:${app_objects},\n>\n")
add_custom_command(OUTPUT layers/calls.stamp
  COMMAND ${tools}/check-calls @layers/package-libraries.txt -- @layers/application-objects.txt
  COMMAND ${CMAKE_COMMAND} -E touch layers/calls.stamp
  DEPENDS ${tools}/check-calls ${tools}/package-symbols ${app_objects}
    ${CMAKE_BINARY_DIR}/layers/package-libraries.txt ${CMAKE_BINARY_DIR}/layers/application-objects.txt
  COMMENT "Checking that the application calls nothing behind the platform" VERBATIM COMMAND_EXPAND_LISTS)
add_custom_target(kvorra_app_calls DEPENDS layers/calls.stamp)
add_dependencies(kvorra kvorra_app_calls)

# The probes: each check refuses what it must, and each layer's headers compile with what it declares.
set(probes ${CMAKE_BINARY_DIR}/probes)

# Every package the layers use, by each spelling an application file could try.
set(package_headers cairo.h cairo/cairo.h pango/pangocairo.h pango-1.0/pango/pangocairo.h
  pango/pangoft2.h pango-1.0/pango/pangoft2.h hb.h harfbuzz/hb.h ft2build.h freetype2/ft2build.h
  fontconfig/fontconfig.h gdk-pixbuf/gdk-pixbuf.h gdk-pixbuf-2.0/gdk-pixbuf/gdk-pixbuf.h
  glib.h glib-2.0/glib.h gio/gio.h glib-2.0/gio/gio.h glib-object.h curl/curl.h curl.h
  toml++/toml.hpp toml++/toml.h toml.hpp toml.h sndfile.h sndfile.hh SDL.h SDL2/SDL.h libv4l2.h
  chipmunk/chipmunk.h chipmunk.h litehtml.h litehtml/litehtml.h gumbo.h)
set(probe_text "")
set(refusals "")
foreach(header IN LISTS package_headers)
  foreach(spelling "<${header}>" "\"${header}\"")
    string(APPEND probe_text "#include ${spelling}\n")
    list(APPEND refusals "#include ${spelling}:")
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${probes}/app_includes_packages.cpp CONTENT "${probe_text}")
add_test(NAME Layers.ApplicationCannotIncludePackages
  COMMAND ${tools}/expect-refused ${refusals} -- ${tools}/check-includes ${app_include_rule}
    ${probes}/app_includes_packages.cpp)

# A package's own include folder reaches no application file: these do not even compile.
foreach(header cairo.h SDL.h)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(probe app_includes_${name})
  file(CONFIGURE OUTPUT ${probes}/${probe}.cpp CONTENT "#include \"ui/UIView.h\"\n#include <${header}>\n")
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${probes}/${probe}.cpp)
  target_link_libraries(${probe} PRIVATE kvorra_app)
  add_test(NAME Layers.ApplicationCannotInclude_${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
  string(REPLACE "." "\\." pattern ${header})
  set_tests_properties(Layers.ApplicationCannotInclude_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found" RESOURCE_LOCK build_tree)
endforeach()

# An object built with the application's flags that calls one function of each library, declared by hand.
add_custom_command(OUTPUT ${probes}/app_calls_packages.cpp
  COMMAND ${tools}/write-call-probe ${probes}/app_calls_packages.cpp @layers/package-libraries.txt
  DEPENDS ${tools}/write-call-probe ${tools}/package-symbols ${CMAKE_BINARY_DIR}/layers/package-libraries.txt
  VERBATIM)
add_library(app_calls_packages OBJECT EXCLUDE_FROM_ALL ${probes}/app_calls_packages.cpp)
target_link_libraries(app_calls_packages PRIVATE kvorra_app)
set(refusals "")
foreach(library IN LISTS package_libraries)
  list(APPEND refusals "$<PATH:GET_FILENAME,${library}>, a package")
endforeach()
add_test(NAME Layers.ApplicationCannotCallPackages
  COMMAND ${tools}/expect-refused ${refusals} -- sh -c [["$0" --build "$1" --target app_calls_packages && shift &&
    exec "$@"]] ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${tools}/check-calls @${CMAKE_BINARY_DIR}/layers/package-libraries.txt --
    $<TARGET_OBJECTS:app_calls_packages>
  COMMAND_EXPAND_LISTS)
set_tests_properties(Layers.ApplicationCannotCallPackages PROPERTIES RESOURCE_LOCK build_tree)

# Each public header compiles alone with what its layer declares PUBLIC. The standard library comes
# precompiled and nothing is optimised: what this checks is the layers, in seconds.
add_custom_target(kvorra_layer_headers)
set(precompiled "")
foreach(layer IN LISTS layers)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src/platform
    ${CMAKE_SOURCE_DIR}/src/platform/${layer}/*.h)
  set(sources "")
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.h$" ".cpp" source ${probes}/headers/${header})
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(kvorra_${layer}_headers OBJECT EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(kvorra_${layer}_headers PRIVATE kvorra_${layer})
  target_compile_options(kvorra_${layer}_headers PRIVATE -O0 -g0)
  if(precompiled)
    target_precompile_headers(kvorra_${layer}_headers REUSE_FROM ${precompiled})
  else()
    set(precompiled kvorra_${layer}_headers)
    target_precompile_headers(${precompiled} PRIVATE <algorithm> <atomic> <chrono> <functional> <map> <memory>
      <mutex> <optional> <set> <string> <string_view> <unordered_map> <variant> <vector>)
  endif()
  add_dependencies(kvorra_layer_headers kvorra_${layer}_headers)
endforeach()
add_test(NAME Layers.PublicHeadersCompileAlone
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target kvorra_layer_headers)
set_tests_properties(Layers.PublicHeadersCompileAlone PROPERTIES RESOURCE_LOCK build_tree)
