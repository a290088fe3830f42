// Keeps the test support library non-empty.
namespace quorvel::test_detail {
int support_anchor = 0;
}
