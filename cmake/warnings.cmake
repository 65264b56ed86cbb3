# The project's own code builds without a single warning. CI makes every warning an
# error; a user's build does not, so that a newer compiler's new warning cannot stop
# it.
option(QUILLRANK_WERROR "Treat the project's warnings as errors" OFF)

function(quillrank_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
        if(QUILLRANK_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
        if(QUILLRANK_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()
