#ifndef IMAGEPROC_CHUNKEDQUEUE_H_
#define IMAGEPROC_CHUNKEDQUEUE_H_

#include <cstddef>
#include <memory>
#include <vector>

namespace imageproc {

// First-in first-out queue whose storage grows by chunks of ChunkSize
// entries; a chunk is released once it has been read out.
template <typename T, size_t ChunkSize>
class ChunkedQueue {
 public:
  bool empty() const { return m_readChunk == m_chunks.size(); }

  void push(const T& value) {
    if (m_chunks.empty() || m_writePos == ChunkSize) {
      m_chunks.push_back(std::unique_ptr<T[]>(new T[ChunkSize]));
      m_writePos = 0;
    }
    m_chunks.back()[m_writePos++] = value;
  }

  // Caller checks empty() first.
  T pop() {
    const T value = m_chunks[m_readChunk][m_readPos++];
    const bool lastChunk = m_readChunk + 1 == m_chunks.size();
    if (lastChunk ? m_readPos == m_writePos : m_readPos == ChunkSize) {
      m_chunks[m_readChunk].reset();
      ++m_readChunk;
      m_readPos = 0;
      if (m_readChunk == m_chunks.size()) {
        m_chunks.clear();
        m_readChunk = 0;
        m_writePos = 0;
      }
    }
    return value;
  }

 private:
  std::vector<std::unique_ptr<T[]>> m_chunks;
  size_t m_readChunk = 0;
  size_t m_readPos = 0;
  size_t m_writePos = 0;
};

}  // namespace imageproc

#endif
