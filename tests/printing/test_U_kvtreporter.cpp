#include "kvt_stampa_test.h"
