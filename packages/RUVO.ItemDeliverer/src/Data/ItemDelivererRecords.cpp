#include <ruvo_item_deliverer.h>
