# The list window and the entry form every module is built on, their shared
# procedures (MyUnits), the lookup fields and the toolbar icons.
add_library(framework_forms STATIC
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/my_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_window_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_window_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_print_report.cpp
)
target_include_directories(framework_forms PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(framework_forms PUBLIC framework framework_report controls shell_upgrade shell_core platform
  platform_fb Qt6::Widgets)
