# The module: framework, module entry and every subsystem folder. Standard
# library only. The objects are built once and linked both into the module
# file and, directly, into unit tests.
set(TESSALINE_MODULE_DIRS plexa/source service module override selection lighting surfacedata presets)
set(module_sources)
foreach(dir ${TESSALINE_MODULE_DIRS})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND module_sources ${found})
endforeach()
if(WIN32)
  file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/plexa/source/platform/*_win32.cpp)
else()
  file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/plexa/source/platform/*_posix.cpp)
endif()

add_library(tessaline_objects OBJECT ${module_sources} ${platform_sources})
target_include_directories(tessaline_objects PUBLIC
  ${CMAKE_SOURCE_DIR}/plexa/include ${CMAKE_SOURCE_DIR})
target_link_libraries(tessaline_objects PUBLIC lwsdk Threads::Threads PRIVATE tessaline_version)
if(WIN32)
  # The shell's folder lookup (shared documents, for preset locations).
  target_link_libraries(tessaline_objects PUBLIC shell32)
endif()
set_target_properties(tessaline_objects PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(tessaline MODULE $<TARGET_OBJECTS:tessaline_objects>)
target_link_libraries(tessaline PRIVATE Threads::Threads)
if(WIN32)
  target_link_libraries(tessaline PRIVATE shell32)
endif()
set_target_properties(tessaline PROPERTIES PREFIX "" OUTPUT_NAME tessaline)
if(WIN32)
  set_target_properties(tessaline PROPERTIES SUFFIX ".p")
  # The export table lists the descriptor and nothing else.
  target_sources(tessaline PRIVATE ${CMAKE_SOURCE_DIR}/module/tessaline.def)
  # The version resource that the file's properties show.
  configure_file(${CMAKE_SOURCE_DIR}/module/tessaline.rc.in
    ${CMAKE_BINARY_DIR}/generated/tessaline.rc @ONLY)
  target_sources(tessaline PRIVATE ${CMAKE_BINARY_DIR}/generated/tessaline.rc)
else()
  set_target_properties(tessaline PROPERTIES SUFFIX ".so")
  target_link_options(tessaline PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/module/tessaline.map -Wl,--no-undefined)
  set_target_properties(tessaline PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/module/tessaline.map)
endif()
