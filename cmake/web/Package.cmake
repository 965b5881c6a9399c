# Run by the package_web target: the page with all it loads and all the browser keeps of it
# (cmake/web/page.py), in a folder of their own with README.txt and LICENSE.txt, and beside each
# file that compresses a brotli (best) and a gzip (-9) copy, which a static host serves to a
# browser that accepts them; zipped, and only the zip is left. Needs BUILD, NAME, README,
# LICENSE, BROTLI.

set(out ${BUILD}/package)
set(stage ${out}/${NAME})
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${stage})
file(GLOB program LIST_DIRECTORIES true ${BUILD}/FiveGame-????????????????)
list(LENGTH program folders)
if(NOT folders EQUAL 1)
    message(FATAL_ERROR "the build has ${folders} program folders (FiveGame-<digest>), not one")
endif()
file(COPY ${program} DESTINATION ${stage})
foreach(file FiveGame.html FiveGame.sw.js FiveGame.webmanifest FiveGame.svg FiveGame-192.png
             FiveGame-512.png)
    file(COPY ${BUILD}/${file} DESTINATION ${stage})
endforeach()
# A host serves a folder's index.html at its address.
file(COPY_FILE ${BUILD}/FiveGame.html ${stage}/index.html)
file(COPY_FILE ${README} ${stage}/README.txt)
file(COPY_FILE ${LICENSE} ${stage}/LICENSE.txt)
file(GLOB_RECURSE served ${stage}/*.html ${stage}/*.js ${stage}/*.wasm ${stage}/*.svg
     ${stage}/*.webmanifest)
foreach(file ${served})
    execute_process(COMMAND ${BROTLI} --best --keep --force ${file} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9 --keep --force --no-name ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${out} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
message(STATUS "made ${out}/${NAME}.zip")
