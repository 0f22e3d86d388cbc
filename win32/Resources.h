#pragma once

// Resource ids shared by the resource scripts and the code.
#define IDR_PICTURE 101
