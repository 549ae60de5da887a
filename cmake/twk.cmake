# One static library per folder, made from every .cpp file in it.
function(twk_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Every library of the program, for tests, tools and benchmarks.
set(TWK_ALL_LIBS twk_app twk_editor twk_engine3d twk_menu twk_sound twk_gfx twk_database twk_core twk_platform CACHE INTERNAL "")
