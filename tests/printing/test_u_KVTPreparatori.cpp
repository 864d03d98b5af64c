#include "u_KVTPreparatori.h"

#include <gtest/gtest.h>
