#include "Catalogue_Tables.h"

// Static storage: zero-initialised at load, fixed places for the whole run.
One_Based_Array<ConstStar_Type, Max_Const> Const_Stars;
One_Based_Array<ConstLine_Type, Max_Const> Const_Lines;
