/*
 * Holds the one image list that loading, editing and parsing share.
 */
#include "saverfile/ImageList.h"

ImageList TheImageList;
