<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>ColorDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>100</source>
        <translation>100</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>負片</translation>
    </message>
    <message>
        <source>Rilievo</source>
        <translation>浮雕</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>銳利化</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Color Setting</source>
        <translation>顏色設定</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>正在初始化視訊，請稍候……</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影中</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No scanner device! Or scanner device invalid!</source>
        <translation>找不到掃描裝置！或掃描裝置無效！</translation>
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
        <source>Can&apos;t find the main camera!</source>
        <translation>找不到主攝影機！</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>找不到第二個攝影機！</translation>
    </message>
    <message>
        <source>Timer Scanning . . .  Please put the ( %1 / %2 ) page!</source>
        <translation>定時掃描中……請放入第（ %1 / %2 ）頁！</translation>
    </message>
    <message>
        <source>Auto Scanning . . .  Please use the black mat and change the page naturally!</source>
        <translation>自動掃描中……請使用黑色文件墊板，照常翻頁即可！</translation>
    </message>
    <message>
        <source>Please turn to right side and put to the center area!</source>
        <translation>請翻到正面，放在中間區域！</translation>
    </message>
    <message>
        <source> &lt;&lt;&lt; Please turn to right side and put to the left area!</source>
        <translation> &lt;&lt;&lt; 請翻到正面，放在左側區域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the center area!</source>
        <translation>請翻到反面，放在中間區域！</translation>
    </message>
    <message>
        <source>Please turn to reserve side and put to the right area! &gt;&gt;&gt; </source>
        <translation>請翻到反面，放在右側區域！ &gt;&gt;&gt; </translation>
    </message>
</context>
<context>
    <name>DialogFaPiao</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文字標籤</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>按鈕</translation>
    </message>
</context>
<context>
    <name>DialogIDCard</name>
    <message>
        <source>Dialog</source>
        <translation>對話方塊</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>显示所有</source>
        <translation>顯示全部</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>性別</translation>
    </message>
    <message>
        <source>民族</source>
        <translation>民族</translation>
    </message>
    <message>
        <source>出生日期</source>
        <translation>出生日期</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>身分證字號</translation>
    </message>
    <message>
        <source>手机号</source>
        <translation>手機號碼</translation>
    </message>
    <message>
        <source>会员卡号</source>
        <translation>會員卡號</translation>
    </message>
    <message>
        <source>推荐人</source>
        <translation>推薦人</translation>
    </message>
    <message>
        <source>家庭关系</source>
        <translation>家庭關係</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>签发机构</source>
        <translation>發證機關</translation>
    </message>
    <message>
        <source>身份证有效期</source>
        <translation>證件有效期限</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>读身份证添加</source>
        <translation>讀取身分證新增</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>手動新增</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>ID Manager</source>
        <translation>證件管理</translation>
    </message>
    <message>
        <source>Create database error</source>
        <translation>建立資料庫時發生錯誤</translation>
    </message>
    <message>
        <source>    姓名    </source>
        <translation>    姓名    </translation>
    </message>
    <message>
        <source>The record could not be deleted.</source>
        <translation>無法刪除這筆紀錄。</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>不能添加相同身份证号的记录！</source>
        <translation>不能新增相同身分證字號的紀錄！</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>添加记录未保存，请先保存或还原！</source>
        <translation>新增的紀錄尚未儲存，請先儲存或還原！</translation>
    </message>
    <message>
        <source>确认保存吗？</source>
        <translation>確定要儲存嗎？</translation>
    </message>
    <message>
        <source>你确认要还原吗？</source>
        <translation>您確定要還原嗎？</translation>
    </message>
    <message>
        <source>你确定删除当前行吗？</source>
        <translation>您確定要刪除目前這一列嗎？</translation>
    </message>
    <message>
        <source>The record could not be saved:</source>
        <translation>無法儲存這筆記錄：</translation>
    </message>
    <message>
        <source>No ID card reader is connected.</source>
        <translation>沒有連接身分證讀卡機。</translation>
    </message>
    <message>
        <source>The ID register %1 is read-only: its records can be looked at, but saving is not possible.</source>
        <translation>證件登記庫 %1 是唯讀的：可以檢視其中的記錄，但無法儲存。</translation>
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
    <message>
        <source>%1 fps</source>
        <translation>%1 幀/秒</translation>
    </message>
    <message>
        <source>The page could not be saved:</source>
        <translation>無法儲存此頁：</translation>
    </message>
    <message>
        <source>There is no picture to adjust.</source>
        <translation>沒有可調整的圖片。</translation>
    </message>
    <message>
        <source>Convert to Multil pages PDF</source>
        <translation>轉為多頁 PDF</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>沒有圖片。</translation>
    </message>
    <message>
        <source>The folder cannot be made.</source>
        <translation>無法建立資料夾。</translation>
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
        <source>Print preview</source>
        <translation>預覽列印</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>無法將郵件交給郵件程式：找不到 xdg-email。</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>傳真地址不是網址：</translation>
    </message>
    <message>
        <source>The fax page could not be opened: </source>
        <translation>無法開啟傳真網頁：</translation>
    </message>
    <message>
        <source>The picture could not be processed (not enough memory). It is unchanged.</source>
        <translation>記憶體不足，無法處理圖片。圖片維持不變。</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>The recording could not be started in %1.</source>
        <translation>無法在 %1 中開始錄影。</translation>
    </message>
    <message>
        <source>The recording failed: %1</source>
        <translation>錄影失敗：%1</translation>
    </message>
    <message>
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>沒有郵件程式接收這張圖片。請在這部電腦上設定郵件程式，然後再按一次「電子郵件」。</translation>
    </message>
    <message>
        <source>The page is kept as it was captured: its processed picture could not be saved:</source>
        <translation>頁面已按拍攝時的樣子保存：處理後的圖片無法儲存：</translation>
    </message>
</context>
<context>
    <name>QMultiPDF_Dialog</name>
    <message>
        <source>Add Picture</source>
        <translation>新增圖片</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>ReMove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>轉為 PDF</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>檔名</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>檔案路徑</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>圖片 (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Do you want to cancel the convertion ?</source>
        <translation>要取消轉換嗎？</translation>
    </message>
    <message>
        <source>Convertion be canceled !</source>
        <translation>轉換已取消！</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 檔案 (*.pdf)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Converting ...   </source>
        <translation>正在轉換……   </translation>
    </message>
    <message>
        <source>These pictures could not be added:</source>
        <translation>以下圖片無法加入：</translation>
    </message>
    <message>
        <source>No picture is checked: no PDF file was written.</source>
        <translation>沒有勾選圖片：未產生 PDF 檔案。</translation>
    </message>
    <message>
        <source>No picture could be added: no PDF file was written.</source>
        <translation>沒有可加入的圖片：未產生 PDF 檔案。</translation>
    </message>
    <message>
        <source>The PDF file could not be written:</source>
        <translation>無法寫入 PDF 檔案：</translation>
    </message>
    <message>
        <source>Convertion finished !</source>
        <translation>轉換完成！</translation>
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
    <name>scanner::OcrDlg</name>
    <message>
        <source>txt</source>
        <translation>txt</translation>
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
        <source>Select OCR language:</source>
        <translation>選擇辨識語言：</translation>
    </message>
    <message>
        <source>Export file format:</source>
        <translation>匯出檔案格式：</translation>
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
        <source>OmniPage OCR</source>
        <translation>OmniPage 文字辨識</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Chinese (Simplified)</source>
        <translation>簡體中文</translation>
    </message>
</context>
<context>
    <name>scanner::OcrHandOff</name>
    <message>
        <source>%1 cannot be written.</source>
        <translation>無法寫入 %1。</translation>
    </message>
    <message>
        <source>There is no page to recognise.</source>
        <translation>沒有可辨識的頁面。</translation>
    </message>
    <message>
        <source>The document was not written: %1</source>
        <translation>文件未能產生：%1</translation>
    </message>
    <message>
        <source>Please install &apos;Microsoft Office 2003&apos; fully first!</source>
        <translation>請先完整安裝「Microsoft Office 2003」！</translation>
    </message>
    <message>
        <source>Please install &apos;ABBYY FineReader&apos; first!</source>
        <translation>請先安裝「ABBYY FineReader」！</translation>
    </message>
    <message>
        <source>Please install &apos;Nuaunce OmniPage 18&apos; first!</source>
        <translation>請先安裝「Nuaunce OmniPage 18」！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 could not be started.</source>
        <translation>無法啟動 %1。</translation>
    </message>
    <message>
        <source>No text was recognised on the page, so no file name is proposed.</source>
        <translation>頁面上沒有辨識出文字，因此不提供檔名。</translation>
    </message>
    <message>
        <source>Recognising the text took too long and was ended, so no file name is proposed.</source>
        <translation>辨識文字耗時過長，已被終止，因此不提供檔名。</translation>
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
<context>
    <name>scanner::qdocxproc</name>
    <message>
        <source>The page layout could not be read.</source>
        <translation>無法讀取頁面版面。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please install Office or WPS first!</source>
        <translation>請先安裝 Office 或 WPS！</translation>
    </message>
</context>
</TS>
