# The terminal program: its QML module, page models and screens.

