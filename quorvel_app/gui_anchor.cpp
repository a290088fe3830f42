// Keeps the GUI library non-empty while it has no windows of its own.
namespace quorvel::detail {
int gui_anchor = 0;
}
