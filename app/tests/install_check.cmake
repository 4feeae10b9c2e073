# Installs the build into a temporary prefix and starts the installed program as a newcomer
# would: on an empty data folder, without a display of its own (offscreen).
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P install_check.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
set(data ${WORK}/data)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
foreach(file bin/zelko share/zelko/foods30.dbf share/zelko/HelpFiles/help_index.html
             share/applications/zelko.desktop share/icons/hicolor/256x256/apps/zelko.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        ${prefix}/bin/zelko --data-dir ${data} --quit-after-start
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program did not start (${status}): ${errors}")
endif()
if(NOT errors MATCHES "has made a new data folder for your diary:\n${data}")
  message(FATAL_ERROR "the new data folder was not named: ${errors}")
endif()
foreach(file foods30.dbf tindex30.dbf zelknutr.dbf HelpFiles/help_index.html)
  if(NOT EXISTS ${data}/${file})
    message(FATAL_ERROR "the installed program did not seed its data folder with ${file}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/zelko.desktop
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
else()
  message(FATAL_ERROR "desktop-file-validate is missing (scripts/deps.sh installs desktop-file-utils)")
endif()
message(STATUS "installed program started and seeded ${data}")
