<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>AnnotatingScene</name>
    <message>
        <source>Save Area</source>
        <translation>儲存區域</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; 請翻到正面，放在左側區域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>請翻到反面，放在右側區域！ &gt;&gt;&gt; </translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( </source>
        <translation>定時掃描中……請放入第（ </translation>
    </message>
    <message>
        <source> ) page!</source>
        <translation> ）頁！</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Copyright (C) KELVARO. All rights reserved.</source>
        <translation>版權所有 (C) KELVARO。保留所有權利。</translation>
    </message>
    <message>
        <source>V3.0</source>
        <translation>V3.0</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文字標籤</translation>
    </message>
</context>
<context>
    <name>HelpTipDlg</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>help text</source>
        <translation>提示：右側的面板用於切換即時畫面、PPT、比較等模式。在圖片列表中按兩下圖片即可在上面繪圖並儲存。</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Delete this file</source>
        <translation>刪除此檔案</translation>
    </message>
    <message>
        <source>Can&apos;t delete the file</source>
        <translation>無法刪除該檔案</translation>
    </message>
    <message>
        <source>Delete all selected images ?</source>
        <translation>刪除所有選取的圖片嗎？</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>The name &apos;%1&apos; can&apos;t be used for a file.</source>
        <translation>名稱「%1」不能用作檔名。</translation>
    </message>
    <message>
        <source>Can&apos;t rename &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>無法將「%1」重新命名為「%2」。</translation>
    </message>
    <message>
        <source>New name for &quot;%1&quot;:</source>
        <translation>「%1」的新名稱：</translation>
    </message>
</context>
<context>
    <name>ImageThumbnail</name>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Delete selected images</source>
        <translation>刪除選取的圖片</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>轉為 PDF</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>轉為多頁 PDF</translation>
    </message>
    <message>
        <source>Selected images to PDF</source>
        <translation>選取的圖片轉為 PDF</translation>
    </message>
    <message>
        <source>Open to Explorer</source>
        <translation>在檔案管理員中開啟</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>white</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>1 pound</source>
        <translation>1 點</translation>
    </message>
    <message>
        <source>3 pound</source>
        <translation>3 點</translation>
    </message>
    <message>
        <source>5 pound</source>
        <translation>5 點</translation>
    </message>
    <message>
        <source>10 pound</source>
        <translation>10 點</translation>
    </message>
    <message>
        <source>20 pound</source>
        <translation>20 點</translation>
    </message>
    <message>
        <source>30 pound</source>
        <translation>30 點</translation>
    </message>
    <message>
        <source>This camera can not work in high resolution mode.</source>
        <translation>此攝影機不支援高畫質模式。</translation>
    </message>
    <message>
        <source>This camera can not work in high speed mode.</source>
        <translation>此攝影機不支援高速模式。</translation>
    </message>
    <message>
        <source>File Name: </source>
        <translation>檔名：</translation>
    </message>
    <message>
        <source>      File Size: </source>
        <translation>      檔案大小：</translation>
    </message>
    <message>
        <source> Pixels</source>
        <translation> 像素</translation>
    </message>
    <message>
        <source>No images !</source>
        <translation>沒有圖片！</translation>
    </message>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>JPEG 圖片(*.jpg);;BMP 圖片(*.bmp);;PNG 圖片(*.png);;TIFF 圖片(*.tif)</translation>
    </message>
    <message>
        <source>Fit window</source>
        <translation>符合視窗</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>The file could not be written: </source>
        <translation>無法寫入檔案：</translation>
    </message>
</context>
<context>
    <name>OcrEngine</name>
    <message>
        <source>The picture to recognise is missing.</source>
        <translation>找不到要辨識的圖片。</translation>
    </message>
    <message>
        <source>The OCR program &quot;%1&quot; is not installed.</source>
        <translation>未安裝文字辨識程式「%1」。</translation>
    </message>
    <message>
        <source>The OCR language data for &quot;%1&quot; is not installed.</source>
        <translation>未安裝「%1」的文字辨識語言資料。</translation>
    </message>
    <message>
        <source>The OCR program could not be started.</source>
        <translation>無法啟動文字辨識程式。</translation>
    </message>
    <message>
        <source>Recognition stopped.</source>
        <translation>辨識已停止。</translation>
    </message>
    <message>
        <source>The OCR program failed: %1</source>
        <translation>文字辨識程式出錯：%1</translation>
    </message>
    <message>
        <source>The text file &quot;%1&quot; could not be written.</source>
        <translation>無法寫入文字檔案「%1」。</translation>
    </message>
</context>
<context>
    <name>OptionDlg</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>PictureNaming</name>
    <message>
        <source>A file name is still being recognised for %1. Please ask again when it has been proposed.</source>
        <translation>仍在為 %1 辨識檔名。請在提供檔名之後再試。</translation>
    </message>
    <message>
        <source>%1 is no longer in the list, so it is not renamed.</source>
        <translation>%1 已不在清單中，因此不重新命名。</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>Save picture Format</source>
        <translation>圖片儲存格式</translation>
    </message>
    <message>
        <source>Save video Format</source>
        <translation>視訊儲存格式</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>儲存位置</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>介面語言</translation>
    </message>
    <message>
        <source>Snaping sound</source>
        <translation>拍照聲音</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>重新定義</translation>
    </message>
    <message>
        <source>area</source>
        <translation>區域</translation>
    </message>
</context>
<context>
    <name>capture::CameraPropertyDialog</name>
    <message>
        <source>Properties</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>This device reports no controls.</source>
        <translation>此裝置沒有可調整的參數。</translation>
    </message>
</context>
<context>
    <name>picturefile</name>
    <message>
        <source>The picture is too large to open: %1 x %2 pixels (at most %3 million pixels).</source>
        <translation>圖片太大，無法開啟：%1 x %2 像素（最多 %3 百萬像素）。</translation>
    </message>
    <message>
        <source>The picture&apos;s size cannot be read.</source>
        <translation>無法讀取圖片的尺寸。</translation>
    </message>
</context>
<context>
    <name>presenter::OcrDlg</name>
    <message>
        <source>Default OCR</source>
        <translation>預設文字辨識</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Recognizing ... Please wait!</source>
        <translation>正在辨識……請稍候！</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Microsoft Office OCR</source>
        <translation>Microsoft Office 文字辨識</translation>
    </message>
    <message>
        <source>ABBYY OCR</source>
        <translation>ABBYY 文字辨識</translation>
    </message>
    <message>
        <source>OmniPage OCR</source>
        <translation>OmniPage 文字辨識</translation>
    </message>
</context>
<context>
    <name>rbrowse</name>
    <message>
        <source>&amp;download</source>
        <translation>下載(&amp;D)</translation>
    </message>
    <message>
        <source>Download directorys or files</source>
        <translation>下載資料夾或檔案</translation>
    </message>
    <message>
        <source>&amp;open</source>
        <translation>開啟(&amp;O)</translation>
    </message>
    <message>
        <source>Open directorys or files</source>
        <translation>開啟資料夾或檔案</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
</context>
<context>
    <name>recording</name>
    <message>
        <source>a picture does not decode (%1)</source>
        <translation>有一幀畫面無法解碼（%1）</translation>
    </message>
    <message>
        <source>a picture is damaged</source>
        <translation>有一幀畫面已損壞</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>it does not open as a video (%1)</source>
        <translation>無法作為影片開啟（%1）</translation>
    </message>
    <message>
        <source>its streams cannot be read (%1)</source>
        <translation>無法讀取其中的資料流（%1）</translation>
    </message>
    <message>
        <source>it holds no video</source>
        <translation>其中沒有影片</translation>
    </message>
    <message>
        <source>it has no duration</source>
        <translation>沒有時長</translation>
    </message>
    <message>
        <source>its video has no decoder here</source>
        <translation>本機沒有它的影片解碼器</translation>
    </message>
    <message>
        <source>its video decoder does not start (%1)</source>
        <translation>影片解碼器無法啟動（%1）</translation>
    </message>
    <message>
        <source>it is cut short (its index reaches beyond its end)</source>
        <translation>檔案不完整（索引超出了檔案結尾）</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>檢查已停止</translation>
    </message>
    <message>
        <source>it cannot be read to its end (%1)</source>
        <translation>無法讀到檔案結尾（%1）</translation>
    </message>
    <message>
        <source>it ends in the middle of a picture</source>
        <translation>在一幀畫面中間結束</translation>
    </message>
    <message>
        <source>it holds no pictures</source>
        <translation>其中沒有畫面</translation>
    </message>
    <message>
        <source>its pictures end at %1 s of its %2 s</source>
        <translation>畫面在第 %1 秒結束，總長 %2 秒</translation>
    </message>
</context>
<context>
    <name>recording::ScreenRecording</name>
    <message>
        <source>A recording is already running.</source>
        <translation>已經在錄影。</translation>
    </message>
    <message>
        <source>No area or file to record to.</source>
        <translation>沒有選擇錄製區域或儲存檔案。</translation>
    </message>
    <message>
        <source>The recorder &quot;%1&quot; was not found.</source>
        <translation>找不到錄影程式「%1」。</translation>
    </message>
    <message>
        <source>The screen recorder could not be started.</source>
        <translation>無法啟動螢幕錄影。</translation>
    </message>
    <message>
        <source>The screen recorder wrote no file.</source>
        <translation>螢幕錄影沒有生成檔案。</translation>
    </message>
    <message>
        <source>No sound was recorded.</source>
        <translation>沒有錄到聲音。</translation>
    </message>
    <message>
        <source>The sound could not be joined to the video.</source>
        <translation>無法將聲音合成到影片中。</translation>
    </message>
    <message>
        <source>The screen recorder did not run.</source>
        <translation>螢幕錄影沒有執行。</translation>
    </message>
    <message>
        <source>The screen recorder did not stop.</source>
        <translation>螢幕錄影沒有停止。</translation>
    </message>
    <message>
        <source>The screen recorder did not stop when asked and was killed.</source>
        <translation>螢幕錄影在要求停止時沒有停止，已被強制結束。</translation>
    </message>
    <message>
        <source>The screen recorder ended abnormally.</source>
        <translation>螢幕錄影異常結束。</translation>
    </message>
    <message>
        <source>The screen recorder failed (exit code %1).</source>
        <translation>螢幕錄影失敗（結束代碼 %1）。</translation>
    </message>
    <message>
        <source>The recorder reported: %1</source>
        <translation>錄影程式回報：%1</translation>
    </message>
    <message>
        <source>The recording is not a whole video: %1.</source>
        <translation>錄影不是完整的影片：%1。</translation>
    </message>
</context>
<context>
    <name>recording::ViewRecorder</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please install &apos;Windows codec pack&apos; first !</source>
        <translation>請先安裝影片編碼器！</translation>
    </message>
    <message>
        <source>Saving recorded data ...  Please wait!</source>
        <translation>正在儲存錄影資料……請稍候！</translation>
    </message>
</context>
</TS>
