#include <Exercise/Element.h>
#include <gtest/gtest.h>
