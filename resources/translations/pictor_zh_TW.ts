<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can&apos;t find the camera! Or camera invalid!</source>
        <translation>找不到攝影機！或攝影機無效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具列</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主攝影機！</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二個攝影機！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化視訊，請稍候……</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Camera error!</source>
        <translation>攝影機出錯！</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>無法編輯！</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>無法顯示！</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>檔案不存在。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>檔案是空的。</translation>
    </message>
    <message>
        <source>It is not a picture this program can read (%1).</source>
        <translation>這不是本程式能讀取的圖片（%1）。</translation>
    </message>
    <message>
        <source>Can&apos;t open the picture &apos;%1&apos;.
%2</source>
        <translation>無法開啟圖片「%1」。
%2</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主攝影機！</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化視訊，請稍候……</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二個攝影機！</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>無法編輯！</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>無法顯示！</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO 視訊展示台</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>物件(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>WhiteBoard Mode</source>
        <translation>白板模式</translation>
    </message>
    <message>
        <source>Picture Mode</source>
        <translation>圖片模式</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>視訊模式</translation>
    </message>
    <message>
        <source>2Camera</source>
        <translation>雙攝影機</translation>
    </message>
    <message>
        <source>Two Sided</source>
        <translation>雙面</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>開始錄影</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止錄影</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影中</translation>
    </message>
    <message>
        <source>Save to Picture</source>
        <translation>儲存為圖片</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>移到最上層(&amp;F)</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>移到最下層(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>關於(&amp;B)</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>Contraction</source>
        <translation>收合</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>去除黑邊</translation>
    </message>
    <message>
        <source>Remove BKG1</source>
        <translation>去除背景1</translation>
    </message>
    <message>
        <source>Remove BKG2</source>
        <translation>去除背景2</translation>
    </message>
    <message>
        <source>Remove BKG3</source>
        <translation>去除背景3</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>自動處理</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存新檔</translation>
    </message>
    <message>
        <source>Format Convert</source>
        <translation>格式轉換</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>預覽列印</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>Fax to</source>
        <translation>傳真至</translation>
    </message>
    <message>
        <source>Video Set</source>
        <translation>視訊設定</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁切</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>轉為 PDF</translation>
    </message>
    <message>
        <source>Color Scan</source>
        <translation>彩色掃描</translation>
    </message>
    <message>
        <source>Negat Scan</source>
        <translation>負片掃描</translation>
    </message>
    <message>
        <source>Gray Scan</source>
        <translation>灰階掃描</translation>
    </message>
    <message>
        <source>B/W Scan</source>
        <translation>黑白掃描</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Mirror H</source>
        <translation>水平鏡像</translation>
    </message>
    <message>
        <source>Mirror V</source>
        <translation>垂直鏡像</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>校正傾斜</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Pointer type</source>
        <translation>指標類型</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字型</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具列</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字色彩</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>填滿色彩</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線條色彩</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Line Size</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Erase Size</source>
        <translation>橡皮擦大小</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>畫筆</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source> Edit </source>
        <translation> 編輯 </translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
    <message>
        <source>Switch Camera</source>
        <translation>切換攝影機</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>銳利度</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>對焦</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t save the file &apos;%1&apos;.</source>
        <translation>無法儲存檔案「%1」。</translation>
    </message>
    <message>
        <source>Select a picture</source>
        <translation>選擇圖片</translation>
    </message>
    <message>
        <source>image files(*.jpg *.bmp *.png *.tif)</source>
        <translation>圖片檔案(*.jpg *.bmp *.png *.tif)</translation>
    </message>
    <message>
        <source>Image was modified! Save the image? </source>
        <translation>圖片已修改！要儲存嗎？</translation>
    </message>
    <message>
        <source>Convert to other format</source>
        <translation>轉換為其他格式</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>轉為 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 檔案 (*.pdf)</translation>
    </message>
    <message>
        <source>These pictures could not be added to the PDF file:</source>
        <translation>以下圖片無法加入 PDF 檔案：</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>預覽列印</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>傳真地址不是網址：</translation>
    </message>
    <message>
        <source>Can&apos;t find microphone device,the audio will be ignored!</source>
        <translation>找不到麥克風，將不錄製聲音！</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Saving video file... Please wait! don&apos;t do any thing!</source>
        <translation>正在儲存影片檔案……請稍候，不要進行其他操作！</translation>
    </message>
    <message>
        <source>The recording failed: no file was saved.</source>
        <translation>錄影失敗：沒有儲存檔案。</translation>
    </message>
    <message>
        <source>The sound was kept at </source>
        <translation>聲音已儲存在 </translation>
    </message>
    <message>
        <source>The video was saved without sound at </source>
        <translation>影片已儲存（無聲音）在 </translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>錄影完成！</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>錄影完成，現在開啟檔案嗎？檔案儲存在 </translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>Ctrl+Alt+Shift+P</source>
        <translation>Ctrl+Alt+Shift+P</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation>Ctrl+1</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>底線</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>向右旋轉</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>向左旋轉</translation>
    </message>
    <message>
        <source>Fit View</source>
        <translation>適合視窗</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選取</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>鎖定畫面</translation>
    </message>
    <message>
        <source>High Speed</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>High Definition</source>
        <translation>高畫質</translation>
    </message>
    <message>
        <source>Image List</source>
        <translation>圖片列表</translation>
    </message>
    <message>
        <source>Capture a Picture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>本機圖片</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>無法將郵件交給郵件程式：找不到 xdg-email。</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重新命名(&amp;R)</translation>
    </message>
    <message>
        <source>OCR as filename</source>
        <translation>以文字辨識結果命名</translation>
    </message>
    <message>
        <source>BCR as filename</source>
        <translation>以條碼辨識結果命名</translation>
    </message>
    <message>
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>沒有郵件程式接收這張圖片。請在這部電腦上設定郵件程式，然後再按一次「電子郵件」。</translation>
    </message>
    <message>
        <source>The picture is saved as %1 and is on the clipboard.</source>
        <translation>圖片已儲存為 %1，並已複製到剪貼簿。</translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>展示</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>WiFiMode</source>
        <translation>WiFi 模式</translation>
    </message>
    <message>
        <source>Bordane</source>
        <translation>白板</translation>
    </message>
    <message>
        <source>Visualizer</source>
        <translation>展示台</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>資源</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>桌面</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>閱卷</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>對比</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>掃描器</translation>
    </message>
    <message>
        <source>PIP</source>
        <translation>畫中畫</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>PPT</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>選單</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Slatewin</source>
        <translation>Slatewin</translation>
    </message>
    <message>
        <source>The program started before is still running, please close it first!</source>
        <translation>之前啟動的程式仍在執行，請先關閉它！</translation>
    </message>
    <message>
        <source>Can&apos;t find the program </source>
        <translation>找不到程式 </translation>
    </message>
    <message>
        <source>Can&apos;t start the program </source>
        <translation>無法啟動程式 </translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>No Brisel.dll file!</source>
        <translation>缺少 Brisel.dll 檔案！</translation>
    </message>
    <message>
        <source>Brisel.dll has no entry ftr_param_set!</source>
        <translation>Brisel.dll 中沒有 ftr_param_set 入口！</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>正在錄影</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>正在儲存檔案……</translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>錄影完成！</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>錄影完成，現在開啟檔案嗎？檔案儲存在 </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The presentation program %1 did not open within %2 seconds.</source>
        <translation>簡報程式 %1 在 %2 秒內沒有開啟。</translation>
    </message>
</context>
<context>
    <name>RecordAreaBox</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
</context>
<context>
    <name>RecordSelectDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>800 x 600</source>
        <translation>800 x 600</translation>
    </message>
    <message>
        <source>640 x 480</source>
        <translation>640 x 480</translation>
    </message>
    <message>
        <source>Rec Audio</source>
        <translation>錄製聲音</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>:/res/autohide1.ico</source>
        <translation>:/res/autohide1.ico</translation>
    </message>
    <message>
        <source>:/res/autohide0.ico</source>
        <translation>:/res/autohide0.ico</translation>
    </message>
    <message>
        <source>#d1c7b7</source>
        <translation>#d1c7b7</translation>
    </message>
</context>
<context>
    <name>defaultWifiDlg</name>
    <message>
        <source>select a wifi</source>
        <translation>選擇 WiFi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>set default wifi</source>
        <translation>設定預設 WiFi</translation>
    </message>
</context>
<context>
    <name>dlgIPSelect</name>
    <message>
        <source>选择视频源</source>
        <translation>選擇視訊來源</translation>
    </message>
</context>
<context>
    <name>pictor::PageAreaScene</name>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>JPEG 圖片(*.jpg);;BMP 圖片(*.bmp);;PNG 圖片(*.png);;TIFF 圖片(*.tif)</translation>
    </message>
</context>
<context>
    <name>pictor::QSecCameraDialog</name>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Can&apos;t switch on compare mode!</source>
        <translation>無法進入對比模式！</translation>
    </message>
    <message>
        <source>The picture is on the clipboard: paste it into the other program with Ctrl+V.</source>
        <translation>圖片已在剪貼簿上：請在其他程式中按 Ctrl+V 貼上。</translation>
    </message>
</context>
<context>
    <name>pictor::SecCameraVideoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>pictor::ZoomTipDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>  1%  </source>
        <translation>  1%  </translation>
    </message>
</context>
</TS>
