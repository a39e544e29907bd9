#pragma once

#include "loopconv/ImageSize.h"
#include "project/AxTask.h"

#include <cstdint>

namespace loopconv {

// Fills the file-derived fields from SrcFile. Throws EConvertError "Cannot read ..." with the
// reason for a file that is not a readable regular file, "Invalid file type:\r\n" + path and
// the reason for a kind other than GIF, BMP, JPEG or PNG, and the decoder's error (naming the
// file) for a file of such a kind that cannot be read.
void ReadSourceInfo(TAxTask& task);

// The output size that sizeMode gives for the task's source; a custom size is the task's own
// Width x Height when keepCustom is set.
TImageSize CalcOutputSize(const TAxTask& task, uint8_t sizeMode, bool keepCustom);
void UpdateOutputSize(TAxTask& task, bool keepCustom);

// Takes the format's encoder defaults; VideoBitrate is left alone.
void SetVideoFormat(TAxTask& task, uint8_t format, uint8_t quality, bool resetFrameRate);
// Size from SizeMode (custom kept), the frame rates MPEG-2 requires, and the bit rate of the
// quality unless it is custom.
void UpdateOutputValues(TAxTask& task);

// Rounds halves to the even neighbour: 18.5 -> 18, 19.5 -> 20.
int RoundHalfEven(double value);

} // namespace loopconv
