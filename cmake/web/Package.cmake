# Run by the package_web target: the page, Qt's loader, the script, the WebAssembly and the icon
# in a folder of their own with README.txt and LICENSE.txt, zipped; only the zip is left.
# Needs BUILD, NAME, README, LICENSE.

set(out ${BUILD}/package)
set(stage ${out}/${NAME})
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${stage})
foreach(file FiveGame.html FiveGame.js FiveGame.wasm FiveGame.svg qtloader.js)
    file(COPY ${BUILD}/${file} DESTINATION ${stage})
endforeach()
# A host serves a folder's index.html at its address.
file(COPY_FILE ${BUILD}/FiveGame.html ${stage}/index.html)
file(COPY_FILE ${README} ${stage}/README.txt)
file(COPY_FILE ${LICENSE} ${stage}/LICENSE.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${out} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
message(STATUS "made ${out}/${NAME}.zip")
