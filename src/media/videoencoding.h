// Writes a film through FFmpeg: built for one output file, codec, frame
// size, speed and bit rate, fed one RGB24 picture at a time with addFrame,
// closed with finish. The film is written through a checked save: it takes
// the place of a file already there only once finish has it whole on the
// disk, so that a full disk or a failed recording leaves the old film as it
// was. An idle instance only carries the codec table that the recorders'
// file dialogs are built from.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>

class CCheckedSave;

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVOutputFormat;
struct AVPacket;
struct AVStream;
struct SwsContext;

// The index into the codec table of VideoEncoding.
enum Encoder_Codec_Format {
    ECF_H264 = 0,    // "h264" in "mp4"
    ECF_MPEG4 = 1,   // "mpeg4" in "mp4"
    ECF_WMV2 = 2,    // "wmv2" in "wmv"
    ECF_MSMPEG4 = 3, // "msmpeg4" (version 3) in "wmv"
    ECF_QTRLE = 4    // "qtrle" in "mov", lossless RGB
};

class VideoEncoding
{
public:
    static constexpr int nCodecs = 5;

    // Idle: the tables filled, no FFmpeg object, codec 0, codec status 3,
    // not-ready flag 1, frame status 1.
    VideoEncoding();
    // Sets up the encoder and starts the film for fileName (the file
    // system's 8-bit form) with its header written, in a new file beside
    // the one at the name. The caller tests m_nNotReady right after: it is
    // 0 only when frames can be taken (reason() says why a file failed).
    VideoEncoding(const char* fileName, int codec, int width, int height, double speed, int bitRate);
    ~VideoEncoding();
    VideoEncoding(const VideoEncoding&) = delete;
    VideoEncoding& operator=(const VideoEncoding&) = delete;

    // Sets up and opens the encoder context: 0 when the set-up may go on,
    // 1 when it must stop (m_nCodecStatus says why). Raises m_nNotReady;
    // the constructor lowers it once the file is open as well.
    int setCodec(Encoder_Codec_Format codec);
    void initStrings();
    // Encodes one picture of m_nWidth x m_nHeight x 3 bytes, rows top to
    // bottom without gaps, and writes every packet the encoder has ready.
    // False when the picture was refused or a packet could not be written.
    bool addFrame(const uchar* rgb24);
    // Converts rgbFrame into targetFrame with the scaler (made on first use):
    // 0 on success, 1 when the scaler cannot be made.
    int VErgb2yuv(const AVFrame* rgbFrame, AVFrame* targetFrame);
    // Drains the encoder, writes the trailer and puts the film in place of
    // the file at the name. False when there was no file or an encoding or
    // write error; a film without a single frame, or one whose file could
    // not be written, is not kept (a file there before stays as it was).
    bool finish();
    // The system's reason when the film's file could not be made, written
    // or put in place ("No space left on device", "Read-only file system");
    // empty while the file met no failure.
    QString reason() const { return m_sReason; }
    // Frees the encoder context, both frames and the scaler.
    void close_stream();

    int m_nWidth = 0;  // for ECF_WMV2 made even
    int m_nHeight = 0;
    int m_nFrameCounter = 0; // frames handed to the encoder; the next time stamp
    double m_dSpeed = 1.0;   // playback speed: 24 x speed frames per second
    int m_nBitRate = 0;      // bits per second
    AVCodecContext* m_pCodecContext = nullptr;
    AVFormatContext* m_pFormatContext = nullptr;
    AVStream* m_pStream = nullptr;
    AVFrame* m_pRgbFrame = nullptr;
    AVFrame* m_pEncoderFrame = nullptr;
    AVFrame* m_pCurrentFrame = nullptr; // the frame last sent
    SwsContext* m_pScalerContext = nullptr;
    AVPacket* m_pPacket = nullptr;
    // 1 no encoder, 2 no encoder context, 3 the encoder did not open or no
    // video file format fits the name; meaningful while m_nNotReady is 1
    // and the failure was the encoder's.
    int m_nCodecStatus = 3;
    // 1 until the encoder is set up, its file open with the header written
    // and the frames made; stays 1 when any of them failed.
    int m_nNotReady = 1;
    int m_nFrameStatus = 1; // after a failed set-up: 1 no frame, 2 no frame buffer, 3 not writable
    Encoder_Codec_Format m_eCodec = ECF_H264;
    char m_szCodecNames[nCodecs][16] = {};
    char m_szExtensions[nCodecs][8] = {};
    int m_nCodecIds[nCodecs] = {};

private:
    bool sendAndWrite(const AVFrame* frame);
    bool writePacket();
    // Writes the trailer when asked and the file is open, puts the film in
    // place when that and every write went well (else drops it) and frees
    // the container; false when the trailer or the file failed.
    bool closeOutput(bool writeTrailer);
    // FFmpeg's output, written into the checked save.
    static int writeOutput(void* opaque, uint8_t* data, int size);
    static int64_t seekOutput(void* opaque, int64_t offset, int whence);
    // Keeps the file's reason for its first failure.
    void noteFileFailure();

    std::unique_ptr<CCheckedSave> m_pFile; // the film's new file until it is in place
    AVIOContext* m_pOutput = nullptr;       // FFmpeg's writer into it
    qint64 m_nOutputAt = 0;                 // where the next bytes go
    qint64 m_nOutputEnd = 0;                // the bytes the film has so far
    QString m_sReason;
    const AVOutputFormat* m_pOutputFormat = nullptr; // from the file name or the codec's extension
    bool m_bOutputOpen = false;  // the file is open and its header written
    bool m_bFramesReady = false; // both frames and the packet allocated
    bool m_bFailed = false;      // an encoding or write error happened
};
