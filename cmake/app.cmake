# The terminal program: its QML module (page models, screen controllers and views) and the
# executable, with a link per edition (the file name selects the edition).
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick QuickControls2 Svg)

qt_add_library(terminal_app STATIC)
set_source_files_properties(frame/qml/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_add_qml_module(terminal_app
  URI TerminalApp
  VERSION 1.0
  QML_FILES
    frame/qml/Main.qml
    frame/qml/Theme.qml
    frame/qml/MainScreen.qml
    frame/qml/SideMenu.qml
    frame/qml/MessageBoxView.qml
    frame/qml/EmptyPage.qml
    frame/qml/KeyboardPanel.qml
    frame/qml/SubPages.qml
    frame/qml/TouchButton.qml
    link/qml/SignInScreen.qml
    link/qml/ConnectionPanel.qml
    link/qml/CommunicationPage.qml
    pages/monitoring/qml/VisualisationPage.qml
    pages/monitoring/qml/ActionBar.qml
    pages/monitoring/qml/StatusBar.qml
    pages/config/qml/NumberBox.qml
    pages/config/qml/SettingSwitch.qml
    pages/config/qml/CodeCombo.qml
    pages/config/qml/CommandButton.qml
    pages/monitoring/qml/SetpointsPage.qml
    pages/config/qml/ConfigurationPage.qml
    pages/config/qml/ModeOffPage.qml
    pages/config/qml/ModeCaPage.qml
    pages/config/qml/ModeLsPage.qml
    pages/config/qml/PressureAlarmPage.qml
    pages/config/qml/TemperatureSetpointsPage.qml
    pages/config/qml/ConfigRow.qml
    pages/config/qml/UnitLabel.qml
    pages/diagnostics/qml/DiagnosticsPage.qml
    pages/diagnostics/qml/DiagnosticsGrid.qml
    pages/diagnostics/qml/ManualCommandsPanel.qml
    pages/diagnostics/qml/MaintenancePage.qml
    pages/diagnostics/qml/VersionPage.qml
  SOURCES
    access/UserLevel.h access/UserLevel.cpp
    frame/Navigation.h frame/Navigation.cpp
    frame/TouchScreen.h frame/TouchScreen.cpp
    frame/MessageBox.h frame/MessageBox.cpp
    frame/Terminal.h frame/Terminal.cpp
    frame/TerminalProgram.h frame/TerminalProgram.cpp
    link/SignInHost.h
    core/AppState.h
    frame/FocusGuard.h frame/FocusGuard.cpp
    frame/MainScreen.h frame/MainScreen.cpp
    i18n/ScreenTexts.h i18n/ScreenTexts.cpp
    link/SignInScreen.h link/SignInScreen.cpp
    pages/monitoring/VisuModel.h pages/monitoring/VisuModel.cpp
    pages/monitoring/VisuView.h pages/monitoring/VisuView.cpp
    pages/monitoring/BarsModel.h pages/monitoring/BarsModel.cpp
    pages/monitoring/BarItems.h pages/monitoring/BarItems.cpp
    pages/monitoring/QuickCommands.h pages/monitoring/QuickCommands.cpp
    pages/monitoring/StatusBarContent.h pages/monitoring/StatusBarContent.cpp
    pages/PageContext.h
    pages/ViewItems.h pages/ViewItems.cpp
    pages/config/EditorFields.h pages/config/EditorFields.cpp
    pages/config/EditorField.h pages/config/EditorField.cpp
    pages/config/SettingEditors.h pages/config/SettingEditors.cpp
    pages/config/SettingEditorsRefresh.cpp
    pages/monitoring/SetpointsModel.h pages/monitoring/SetpointsModel.cpp
    pages/monitoring/SetpointsView.h pages/monitoring/SetpointsView.cpp
    pages/monitoring/NumberFormats.h pages/monitoring/NumberFormats.cpp
    pages/config/BaseModeRules.h pages/config/BaseModeRules.cpp
    pages/config/BaseFields.h pages/config/BaseFields.cpp
    pages/config/ConfigModel.h pages/config/ConfigModel.cpp
    pages/config/BasePages.cpp
    pages/diagnostics/AlarmList.h pages/diagnostics/AlarmList.cpp
    pages/diagnostics/DiagnosticsView.h pages/diagnostics/DiagnosticsView.cpp
    pages/diagnostics/MaintenanceView.h pages/diagnostics/MaintenanceView.cpp
    pages/diagnostics/MaintenanceModel.h pages/diagnostics/MaintenanceModel.cpp
    pages/diagnostics/VersionModel.h pages/diagnostics/VersionModel.cpp
    pages/diagnostics/RegisterTools.h pages/diagnostics/RegisterTools.cpp
    pages/diagnostics/GridModels.h pages/diagnostics/GridModels.cpp
    pages/diagnostics/ManualCommands.h pages/diagnostics/ManualCommands.cpp
    pages/diagnostics/DiagnosticsModel.h pages/diagnostics/DiagnosticsModel.cpp
)
target_include_directories(terminal_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/frame)
target_include_directories(terminal_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/pages/config
  ${CMAKE_CURRENT_SOURCE_DIR}/pages/monitoring ${CMAKE_CURRENT_SOURCE_DIR}/pages
  ${CMAKE_CURRENT_SOURCE_DIR}/pages/diagnostics)
target_link_libraries(terminal_app PUBLIC terminal_core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)

# Pictures: synoptic layers, icons, edition logos.
file(GLOB_RECURSE terminal_pictures CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/resources/*.svg)
qt_add_resources(terminal_app "pictures" PREFIX "/" FILES ${terminal_pictures})

qt_add_executable(Vantor4HR frame/main.cpp)
target_link_libraries(Vantor4HR PRIVATE terminal_app terminal_appplugin Qt6::Quick Qt6::QuickControls2 Qt6::Svg)
foreach(edition Vantor4Dravik MorvelConnectZPH Vantor4VarnetOstrin Vantor4Pelinor)
  add_custom_command(TARGET Vantor4HR POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink Vantor4HR ${edition}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:Vantor4HR>)
endforeach()
