# Everything comes from the packages of bin/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Protobuf REQUIRED)
find_package(Boost 1.81 REQUIRED)

pkg_check_modules(LIBRARIES REQUIRED IMPORTED_TARGET
  lua5.4-c++ fmt pugixml zlib libzip libxxhash re2
  sdl2 SDL2_image glesv2 freetype2 harfbuzz icu-uc fontconfig
  openal sndfile libcurl openssl libsecret-1)
# The client opens the HTTP library and the secret service's itself, when it needs them, for the many libraries that
# they bring with them: only their headers are used here.
get_target_property(linked PkgConfig::LIBRARIES INTERFACE_LINK_LIBRARIES)
list(FILTER linked EXCLUDE REGEX "/lib(curl|secret-1|gio-2\\.0|gobject-2\\.0|glib-2\\.0)\\.so$")
set_target_properties(PkgConfig::LIBRARIES PROPERTIES INTERFACE_LINK_LIBRARIES "${linked}")
find_library(LUA_CJSON lua5.4-cjson REQUIRED)
# The HTML and CSS layout engine of the web view; its static archive, with the HTML parser it needs.
find_package(litehtml REQUIRED)
find_library(GUMBO gumbo REQUIRED)

# Only the headers: the Java bridge finds a virtual machine at run time, if there is one.
file(GLOB JDK_FOLDERS /usr/lib/jvm/java-17-openjdk-*)
find_path(JNI_HEADERS jni.h HINTS ${JDK_FOLDERS} PATH_SUFFIXES include REQUIRED)

add_library(dependencies INTERFACE)
target_include_directories(dependencies SYSTEM INTERFACE ${JNI_HEADERS} ${JNI_HEADERS}/linux)
target_link_libraries(dependencies INTERFACE
  PkgConfig::LIBRARIES ${LUA_CJSON} litehtml-static ${GUMBO} protobuf::libprotobuf Boost::headers Threads::Threads ${CMAKE_DL_LIBS})
