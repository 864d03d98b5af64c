#include "kvt_test_support.h"
TEST(Placeholder, X) {}
