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
  foreach(module Core Gui Widgets Concurrent)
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
  install(DIRECTORY ${qt_prefix}/licenses/ DESTINATION ${CMAKE_INSTALL_BINDIR}/licenses/qt)

  # Wine finds the DLLs on WINEPATH; Qt finds its plugins beside its own DLLs.
  set(dll_folders ${qt_bin})
  foreach(dll ${compiler_dlls})
    get_filename_component(folder ${dll} DIRECTORY)
    list(APPEND dll_folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES dll_folders)
  set(runner ${CMAKE_BINARY_DIR}/run_with_dlls.sh)
  file(WRITE ${runner}
       "#!/bin/sh\n# Runs a program of this build under Wine with Qt's and the compiler's DLLs on its path.\n"
       "WINEPATH='${dll_folders}' exec '${TOVRIN_WINE}' \"$@\"\n")
  file(CHMOD ${runner} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${runner} PARENT_SCOPE)
endfunction()
