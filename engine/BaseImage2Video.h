#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/ConvertFlags.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace loopconv {

class TConvertThreadV;
class TFFEncoder;
class TFrameInputAdapter;
class TYUVFrameBuffer;
struct TInputFrameInfo;

// One conversion of one task: feeds frames to the encoder on demand, merges
// music afterwards, or writes image files. Subclasses supply the pictures. Runs
// on the worker thread.
class TBaseImage2Video {
public:
    TBaseImage2Video(const TConvertFlagV& flags, const TConfigFlagV& config);
    virtual ~TBaseImage2Video();
    TBaseImage2Video(const TBaseImage2Video&) = delete;
    TBaseImage2Video& operator=(const TBaseImage2Video&) = delete;

    // Delivers video frame n (1-based) into the encoder's picture: 0 done, -1 end
    // of input.
    virtual int FFDrawFrame(TYUVFrameBuffer& buffer, int64_t n) = 0;
    virtual int32_t VideoFrameCount() = 0;
    virtual void ConvertToImageSerial() = 0;
    virtual void ConvertToVideo() = 0;

    void SetOwnerThread(TConvertThreadV* owner) { FOwnerThread = owner; }
    // False: an existing DestFile is replaced only after the overwrite prompt allowed it at
    // the moment of writing (the file appeared while converting). Default true.
    void SetMayReplace(bool mayReplace) { FMayReplace = mayReplace; }
    // The finished video was not written because DestFile appeared meanwhile and was kept.
    bool Kept() const { return FKept; }
    bool MayReplace() const { return FMayReplace; }
    TConvertThreadV* OwnerThread() const { return FOwnerThread; }
    std::string ErrorText() const;
    const TConvertFlagV& Flags() const { return FFlags; }
    const TConfigFlagV& Config() const { return FConfig; }
    int OutputWidth() const { return FOutputWidth; }
    int OutputHeight() const { return FOutputHeight; }

    void LogOut(const std::string& text) const;
    // Progress of the running pass; throws "User Cancel" once the run was
    // cancelled.
    void PostProgressMessage(int percent);
    // The same without the throw: false, and nothing posted, once the run was cancelled.
    bool TryPostProgress(int percent);
    void PostSuccessMessage();

protected:
    // Encodes VideoFrameCount() frames of OutputWidth x OutputHeight into
    // DestFile (through a temporary file that replaces DestFile only when
    // everything, music included, succeeded).
    void RunVideoConversion(bool logStartOver);
    void SetOutputSize(int width, int height); // rounded up to multiples of 4
    // Keeps the first failure: later ones follow from it.
    void SetErrorText(const std::string& text);
    bool CancelRequested() const;
    // Reports a problem that did not stop the task (the owner's warning message).
    void PostWarningMessage(const std::string& text);
    // Hands a finished picture to the encoder: stretched and converted in one
    // pass, or first drawn at output size when an overlay hook has to paint on
    // it.
    void DeliverPicture(const TBitmap& picture, TYUVFrameBuffer& buffer, int64_t n);

private:
    bool InitVidpak();
    bool SetUpEncoderTask(const std::string& encoderOutput);
    bool SetInputOutput(const std::string& outputFile);
    void MergeAV(const std::string& videoFile, const std::string& outputFile);
    int FIAReadFrameYUV(TYUVFrameBuffer& buffer, const TInputFrameInfo& info);
    void VidpakProgress(int64_t frameNumber);
    void FFLoggerLog(uint64_t threadId, int level, const std::string& text);
    std::string NewTempFile();
    void CheckVideoLength();
    void CommitOutput(const std::string& tempFile);
    // Adds a stage's general failure after the specific reason already recorded, if any.
    void FollowError(const std::string& generic);

    TConvertThreadV* FOwnerThread = nullptr;
    TConvertFlagV FFlags;
    TConfigFlagV FConfig;
    std::vector<std::string> FTempFiles;
    std::unique_ptr<TFFEncoder> FEncoder;
    std::unique_ptr<TFrameInputAdapter> FFrameInput;
    // The library logger may report from its own threads; guards FErrorText and FTempFiles.
    mutable std::mutex FErrorLock;
    std::string FErrorText;
    int FOutputWidth = 0;
    int FOutputHeight = 0;
    int FPassCount = 1;
    int FPassIndex = 0;
    bool FMayReplace = true;
    bool FKept = false;
    TBitmap FFrameBitmap;
};

} // namespace loopconv
