# Printing: the report engine and its functions, the preview, the designer and
# the print window TfrmTlac. Included from this folder's CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

set(_report ${CMAKE_CURRENT_LIST_DIR})
add_library(framework_report STATIC
  ${_report}/report_data.cpp
  ${_report}/report_expression.cpp
  ${_report}/report_functions.cpp
  ${_report}/report_template.cpp
  ${_report}/report_engine.cpp
  ${_report}/report_export.cpp
  ${_report}/report_pages.cpp
  ${_report}/report_quick.cpp
  ${_report}/report_defaults.cpp
  ${_report}/report_ui_hooks.cpp
  ${_report}/report_preview.cpp
  ${_report}/report_designer.cpp
  ${_report}/print_icons.cpp
  ${_report}/print_window.cpp
)
target_include_directories(framework_report PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(framework_report
  PUBLIC shell_core platform_fb Qt6::Widgets Qt6::PrintSupport
  PRIVATE PkgConfig::XLSXWRITER)

# The default templates, copied into a reports folder the program creates.
set(_templates Vovezaduva.frf Reklamacie.frf Servis.frf Posta.frf Vykony.frf)
list(TRANSFORM _templates PREPEND ${CMAKE_SOURCE_DIR}/resources/reports/)
qt_add_resources(framework_report "report_defaults"
  PREFIX "/reports/default"
  BASE ${CMAKE_SOURCE_DIR}/resources/reports
  FILES ${_templates})
