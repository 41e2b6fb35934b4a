# The DLLs the Qt programs need on Windows, in one list: installed beside them (so that the
# installed folder is what a user downloads) and found under Wine in the build, through
# run_with_dlls.sh, which runs the tests. No windeployqt is built for a cross target: this is the
# deployment list. scripts/package-windows.sh checks that every DLL a shipped file imports is here
# or part of Windows.
function(tovrin_windows_runtime)
  if(NOT WIN32)
    return()
  endif()
  # The compiler's runtime, which Qt's DLLs link.
  set(compiler_dlls)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      find_file(path_${dll} ${dll} PATHS /usr/${TOVRIN_MINGW_TRIPLET}/lib NO_DEFAULT_PATH REQUIRED)
      set(path ${path_${dll}})
    endif()
    list(APPEND compiler_dlls ${path})
  endforeach()

  get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin ${qt_core} DIRECTORY)
  get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
  set(qt_dlls)
  # (Qt Concurrent is all templates over Qt Core here: the programs import no DLL of it.)
  foreach(module Core Gui Widgets)
    list(APPEND qt_dlls ${qt_bin}/Qt6${module}.dll)
  endforeach()

  install(FILES ${compiler_dlls} ${qt_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The window on the desktop and, for runs without one (--save, the artwork reader), offscreen.
  install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll ${qt_prefix}/plugins/platforms/qoffscreen.dll
          DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
  # The native look of Windows 10 and 11.
  install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
  # The artwork kinds that only Qt reads (artwork_files.cpp); SVG is drawn by nanosvg.
  install(FILES ${qt_prefix}/plugins/imageformats/qgif.dll ${qt_prefix}/plugins/imageformats/qico.dll
                ${qt_prefix}/plugins/imageformats/qjpeg.dll ${qt_prefix}/plugins/imageformats/qwebp.dll
          DESTINATION ${CMAKE_INSTALL_BINDIR}/imageformats)
  # Our licence and read-me, and the licence of every library in the folder with where its source
  # comes from (licenses/SOURCES.txt).
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/windows/README.txt ${PROJECT_SOURCE_DIR}/desktop/windows/licenses/SOURCES.txt
          DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${qt_prefix}/licenses/ DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/qt)
  install(FILES ${TOVRIN_NANOSVG_SOURCE_DIR}/LICENSE.txt DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/nanosvg)
  if(TOVRIN_SPNG_SOURCE_DIR)
    install(FILES ${TOVRIN_SPNG_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/libspng)
  endif()
  install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/gcc-runtime)
  install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/mingw-w64)
  install(FILES /usr/share/doc/libz-mingw-w64-dev/copyright DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/zlib)

  # Wine finds the DLLs on WINEPATH; Qt finds its plugins beside its own DLLs.
  set(dll_folders ${qt_bin})
  foreach(dll ${compiler_dlls})
    get_filename_component(folder ${dll} DIRECTORY)
    list(APPEND dll_folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES dll_folders)
  set(runner ${CMAKE_BINARY_DIR}/run_with_dlls.sh)
  # Through wine-run.sh, which starts again a program that Wine failed to start at all.
  file(WRITE ${runner}
       "#!/bin/sh\n# Runs a program of this build under Wine with Qt's and the compiler's DLLs on its path.\n"
       "WINEPATH='${dll_folders}' TOVRIN_WINE='${TOVRIN_WINE}' exec bash '${PROJECT_SOURCE_DIR}/cmake/wine-run.sh' \"$@\"\n")
  file(CHMOD ${runner} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${runner} PARENT_SCOPE)
endfunction()
