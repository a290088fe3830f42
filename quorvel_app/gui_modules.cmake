# Modules of quorvel_app/ that belong to quorvel_gui (Qt Widgets), by name
# without extension. Everything else in quorvel_app/ is quorvel_core.
set(QUORVEL_GUI_MODULES
  gui_anchor
  theme
  branding
  ui_messages
  eula_dialog
)
