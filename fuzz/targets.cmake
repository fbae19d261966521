# SPDX-License-Identifier: MIT
# The fuzz targets and the program sources each one runs. Shared by the fuzzing build (fuzz/, clang and
# libFuzzer) and the replay of the corpora in the test run (tests/fuzz_replay/, any compiler).
set(ZESTORY_FUZZ_TARGETS category_index recipe_index category_export recipe_export recipe_text mealmaster
    exchange_text mastercook_text mastercook_xml mastercook_zip jsonld)

set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
set(ZESTORY_FUZZ_SUPPORT_SOURCES ${fuzz_dir}/fuzz_support.cpp ${fuzz_dir}/store_checks.cpp
    ${fuzz_dir}/transfer_setup.cpp)
file(GLOB ZESTORY_FUZZ_STORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/store/*.cpp)
# The readers above the store that run without windows; they need Qt Core for the text conversions
# and typed paths.
set(ZESTORY_FUZZ_QT_SOURCES
    ${CMAKE_SOURCE_DIR}/transfer/counted_index.cpp
    ${CMAKE_SOURCE_DIR}/transfer/export_records.cpp
    ${CMAKE_SOURCE_DIR}/transfer/export_paths.cpp
    ${CMAKE_SOURCE_DIR}/transfer/text_block.cpp
    ${CMAKE_SOURCE_DIR}/editing/recipe_text_file.cpp
    ${CMAKE_SOURCE_DIR}/exchange/recipe_text_blocks.cpp
    ${CMAKE_SOURCE_DIR}/exchange/text_encoding.cpp
    ${CMAKE_SOURCE_DIR}/platform/ansi.cpp
    ${CMAKE_SOURCE_DIR}/platform/host_paths.cpp)
set(ZESTORY_FUZZ_QT_TARGETS category_export recipe_export recipe_text)
# The readers of other programs' formats (exchange/), on the store; they bring zlib.
file(GLOB ZESTORY_FUZZ_EXCHANGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/exchange/*.cpp)
set(ZESTORY_FUZZ_EXCHANGE_TARGETS mealmaster exchange_text mastercook_text mastercook_xml mastercook_zip jsonld)
set(ZESTORY_FUZZ_EXCHANGE_SUPPORT_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/exchange_checks.cpp)
unset(fuzz_dir)
