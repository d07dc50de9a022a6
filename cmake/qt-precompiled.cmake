# Qt's headers are most of what one of our files costs to compile: seconds
# each, against a fraction of a second for our own code. Every target whose
# files include Qt Widgets shares one precompiled header of them, made once per
# build tree (and every Qt Test program on Widgets another, with Qt Test's
# headers too). A target asks for it with pikora_precompiled_qt().
#
# Both compilers check that the macros the header was made with are the ones
# its users have: the folders Qt Test names for each program are made the same
# for every test program.

set(pikora_qt_headers
    <QApplication> <QGroupBox> <QImage> <QLabel> <QLineEdit> <QPainter> <QPointer> <QPushButton>
    <QRadioButton> <QScreen> <QString> <QTimer> <QWidget> <functional> <memory> <string> <vector>)

# Qt Test names each program's own build and source folders, where it would
# look for test data files; these tests have none, and share one of each.
function(pikora_one_test_folder target)
    set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${PROJECT_BINARY_DIR})
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR "-DQT_TESTCASE_SOURCEDIR=\"${PROJECT_SOURCE_DIR}\"")
endfunction()

set(pikora_share_qt_headers OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(pikora_share_qt_headers ON)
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
endif()

# pikora_precompiled_qt(TARGET [TEST]): TARGET's files include Qt Widgets (and
# with TEST, Qt Test too) through the shared precompiled header.
function(pikora_precompiled_qt target)
    cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
    if(ARG_TEST)
        pikora_one_test_folder(${target})
    endif()
    if(NOT pikora_share_qt_headers)
        return()
    endif()
    if(ARG_TEST)
        target_precompile_headers(${target} REUSE_FROM pikora_qt_test_headers)
    else()
        target_precompile_headers(${target} REUSE_FROM pikora_qt_headers)
    endif()
endfunction()
