<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>DiagramScene</name>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化視訊，請稍候……</translation>
    </message>
</context>
<context>
    <name>ImageListWin</name>
    <message>
        <source> images</source>
        <translation> 張圖片</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>儲存路徑</translation>
    </message>
    <message>
        <source>Current Folder</source>
        <translation>目前資料夾</translation>
    </message>
    <message>
        <source> images)</source>
        <translation> 張圖片)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Save to Picture</source>
        <translation>儲存為圖片</translation>
    </message>
    <message>
        <source>Blue Grid</source>
        <translation>藍色方格</translation>
    </message>
    <message>
        <source>White Grid</source>
        <translation>白色方格</translation>
    </message>
    <message>
        <source>Gray Grid</source>
        <translation>灰色方格</translation>
    </message>
    <message>
        <source>Dot Grid</source>
        <translation>點陣紙</translation>
    </message>
    <message>
        <source>The screen could not be read.</source>
        <translation>無法讀取螢幕畫面。</translation>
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
        <source>Bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>底線</translation>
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
        <translation>符合視窗</translation>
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
        <source>Lock Screen</source>
        <translation>鎖定畫面</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The picture has been modified. Do you want to save your changes?</source>
        <translation>圖片已修改，要儲存更改嗎？</translation>
    </message>
    <message>
        <source>Camera2</source>
        <translation>第二攝影機</translation>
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
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>顏色設定</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>證件管理</translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation>說明(&amp;E)</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>Retract</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>To Multil pages PDF</source>
        <translation>轉為多頁 PDF</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>掃描設定</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Paperlyn</source>
        <translation>Paperlyn</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高畫質</translation>
    </message>
    <message>
        <source>HS</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Another program of the suite is running. Close it and start the scanner again.</source>
        <translation>本套件的另一個程式正在執行。請關閉它，然後重新啟動掃描程式。</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>自動裁切</translation>
    </message>
    <message>
        <source>Gray Boost</source>
        <translation>灰階增強</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>彩色增強</translation>
    </message>
    <message>
        <source>B/W Boost</source>
        <translation>黑白增強</translation>
    </message>
</context>
<context>
    <name>scanner::DialogAbout</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>V4.0</source>
        <translation>V4.0</translation>
    </message>
</context>
<context>
    <name>scanner::OptionDlg</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>掃描設定</translation>
    </message>
</context>
<context>
    <name>scanner::SystemSetting</name>
    <message>
        <source>Scan</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>Paper Size</source>
        <translation>紙張大小</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>ID Card</source>
        <translation>身分證</translation>
    </message>
    <message>
        <source>Save Format</source>
        <translation>儲存格式</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>儲存位置</translation>
    </message>
    <message>
        <source>Fax Website</source>
        <translation>傳真網址</translation>
    </message>
    <message>
        <source>Default OCR language</source>
        <translation>預設辨識語言</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>介面語言</translation>
    </message>
    <message>
        <source>Scan sound</source>
        <translation>掃描聲音</translation>
    </message>
    <message>
        <source>Auto Scanning</source>
        <translation>自動掃描</translation>
    </message>
    <message>
        <source>You must use the black document mat when auto scanning, and enable the manual exposure will get better effect!</source>
        <translation>自動掃描時必須使用黑色文件墊板，開啟手動曝光效果更好！</translation>
    </message>
    <message>
        <source>Timer Scanning</source>
        <translation>定時掃描</translation>
    </message>
    <message>
        <source>Scanning Pages Number</source>
        <translation>掃描頁數</translation>
    </message>
    <message>
        <source>Timer Interval time(Sec)</source>
        <translation>定時間隔(秒)</translation>
    </message>
    <message>
        <source>File naming rules </source>
        <translation>檔案命名規則 </translation>
    </message>
    <message>
        <source>File name prefix</source>
        <translation>檔名前綴</translation>
    </message>
    <message>
        <source>By capture time</source>
        <translation>按拍攝時間</translation>
    </message>
    <message>
        <source>By number</source>
        <translation>按編號</translation>
    </message>
    <message>
        <source>By odd number</source>
        <translation>按奇數編號</translation>
    </message>
    <message>
        <source>By even number</source>
        <translation>按偶數編號</translation>
    </message>
    <message>
        <source>By bar code</source>
        <translation>按條碼</translation>
    </message>
    <message>
        <source>Current number</source>
        <translation>目前編號</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>自動處理</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>校正傾斜</translation>
    </message>
    <message>
        <source>Add Watermark</source>
        <translation>新增水印</translation>
    </message>
    <message>
        <source>Auto process after Scanning</source>
        <translation>掃描後自動處理</translation>
    </message>
    <message>
        <source>Scan Quality</source>
        <translation>掃描品質</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <translation>JPEG 品質</translation>
    </message>
    <message>
        <source>Best Compression</source>
        <translation>最佳壓縮</translation>
    </message>
    <message>
        <source>Best Quality</source>
        <translation>最佳品質</translation>
    </message>
    <message>
        <source>Camera Resolution</source>
        <translation>攝影機解析度</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>重新定義</translation>
    </message>
    <message>
        <source>area</source>
        <translation>區域</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>去除黑邊</translation>
    </message>
    <message>
        <source>Auto Cut</source>
        <translation>自動裁切</translation>
    </message>
    <message>
        <source>Remove BKG</source>
        <translation>去除背景</translation>
    </message>
    <message>
        <source>Color Boost</source>
        <translation>彩色增強</translation>
    </message>
</context>
</TS>
