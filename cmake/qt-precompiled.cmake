# Qt's headers are most of what one of our files costs to compile: seconds
# each, against a fraction of a second for our own code. Every target on Qt
# Widgets shares one precompiled header of them, made once per build tree (and
# every Qt Test program on Widgets another, with Qt Test's headers too).
#
# Both compilers check that the macros the header was made with are the ones
# its users have: the folders Qt Test names for each program are made the same
# for every test program.
#
# Call pikora_share_qt_headers() once, after every target is defined.

set(pikora_qt_headers
    <QApplication> <QGroupBox> <QImage> <QLabel> <QLineEdit> <QPainter> <QPointer> <QPushButton>
    <QRadioButton> <QScreen> <QString> <QTimer> <QWidget> <functional> <memory> <string> <vector>)

# What `target` compiles against: the libraries it links and, through our own
# libraries, what they pass on, generator expressions read as every target they
# name; the toolkit's backend is the one the target names, if it names one.
function(pikora_compile_closure target out)
    get_target_property(own_backend ${target} PIKORA_BACKEND)
    get_target_property(items ${target} LINK_LIBRARIES)
    set(seen)
    set(queue)
    while(TRUE)
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" words "${items}")
        foreach(word IN LISTS words)
            if(own_backend AND word STREQUAL "pikora_toolkit_${PIKORA_BACKEND}")
                set(word ${own_backend})
            endif()
            if(TARGET ${word} AND NOT word IN_LIST seen)
                list(APPEND seen ${word})
                list(APPEND queue ${word})
            endif()
        endforeach()
        if(NOT queue)
            break()
        endif()
        list(POP_FRONT queue item)
        set(items "")
        if(NOT item MATCHES "^Qt6::")
            get_target_property(items ${item} INTERFACE_LINK_LIBRARIES)
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(pikora_targets_under dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        pikora_targets_under(${sub} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Qt Test names each program's own build and source folders, where it would
# look for test data files; these tests have none, and share one of each.
function(pikora_one_test_folder target)
    set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${PROJECT_BINARY_DIR})
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR "-DQT_TESTCASE_SOURCEDIR=\"${PROJECT_SOURCE_DIR}\"")
endfunction()

function(pikora_share_qt_headers)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set(stub ${PROJECT_BINARY_DIR}/qt-precompiled.cpp)
    file(WRITE ${stub} "// The precompiled Qt headers are made with this file.\n")
    add_library(pikora_qt_headers OBJECT ${stub})
    target_link_libraries(pikora_qt_headers PRIVATE Qt6::Widgets)
    target_precompile_headers(pikora_qt_headers PRIVATE ${pikora_qt_headers})
    if(TARGET Qt6::Test)
        add_library(pikora_qt_test_headers OBJECT ${stub})
        target_link_libraries(pikora_qt_test_headers PRIVATE Qt6::Widgets Qt6::Test)
        target_precompile_headers(pikora_qt_test_headers PRIVATE ${pikora_qt_headers} <QTest>)
        pikora_one_test_folder(pikora_qt_test_headers)
    endif()

    pikora_targets_under(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "EXECUTABLE|LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY"
           OR target MATCHES "^pikora_qt_(test_)?headers$")
            continue()
        endif()
        pikora_compile_closure(${target} closure)
        if(NOT "Qt6::Widgets" IN_LIST closure)
            continue()
        endif()
        if("Qt6::Test" IN_LIST closure)
            pikora_one_test_folder(${target})
            target_precompile_headers(${target} REUSE_FROM pikora_qt_test_headers)
        else()
            target_precompile_headers(${target} REUSE_FROM pikora_qt_headers)
        endif()
    endforeach()
endfunction()
