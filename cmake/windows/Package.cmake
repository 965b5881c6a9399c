# Run by the package_windows target: the program installed stripped into a folder of its own,
# that folder zipped, and the installer made from the same files; only the two are left.
# Needs BUILD, NAME, VERSION, MAKENSIS, SCRIPT, ICON.

set(out ${BUILD}/package)
set(stage ${out}/${NAME})
file(REMOVE_RECURSE ${out})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage} --strip
                COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${out} COMMAND_ERROR_IS_FATAL ANY)

# What Apps & features shows as the size: the installed files, in KiB.
file(GLOB files ${stage}/*)
set(bytes 0)
foreach(file ${files})
    file(SIZE ${file} size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")

execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${stage} -DICON=${ICON}
                        -DSIZE_KB=${kib} -DOUTFILE=${out}/${NAME}-setup.exe ${SCRIPT}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
message(STATUS "made ${out}/${NAME}.zip and ${out}/${NAME}-setup.exe")
